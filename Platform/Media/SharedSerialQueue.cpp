#include "Platform/Media/SharedSerialQueue.h"

#include "Util/MainThread.h"

namespace tarnvik::platform {

// The deleter defers deletion to the main thread when the last reference drops on the queue's own
// thread.
std::shared_ptr<util::SerialQueue> makeSharedSerialQueue(QString label)
{
    return std::shared_ptr<util::SerialQueue>(
        new util::SerialQueue(std::move(label)), [](util::SerialQueue* queue) {
            if (queue->isCurrent())
                util::dispatchToMain([queue] { delete queue; });
            else
                delete queue;
        });
}

} // namespace tarnvik::platform
