#pragma once

#include "Util/SerialQueue.h"

#include <QString>

#include <memory>

namespace tarnvik::platform {

// A serial queue held by reference count, for queues that tasks and their owners share. Its last
// owner may let go of it inside one of its own tasks (an output released while it handles a sample);
// a queue cannot join its own thread, so that release is handed to the main thread (after the
// application's end, when none is left to take it, the queue stays until the process ends).
std::shared_ptr<util::SerialQueue> makeSharedSerialQueue(QString label);

} // namespace tarnvik::platform
