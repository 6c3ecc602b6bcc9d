#pragma once

class QProcess;

namespace tarnvik::testing {

// Ends a helper program a test started: asks it to end (SIGTERM), and kills it when it has not within
// ten seconds. Returns once it is gone; nothing happens to a program that is not running.
void endProcess(QProcess& process);

} // namespace tarnvik::testing
