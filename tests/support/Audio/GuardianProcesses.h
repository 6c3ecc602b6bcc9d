#pragma once

#include <QList>

#include <sys/types.h>

namespace tarnvik::testing {

// The sound guardians (tarnvik-audio-guardian) that the process `parent` runs now, by process id.
QList<pid_t> audioGuardiansOf(pid_t parent);

} // namespace tarnvik::testing
