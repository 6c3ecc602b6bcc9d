#include "Platform/Pulse/AudioLogging.h"

namespace tarnvik::platform {

// The function-local static is built once, on the first call, even under concurrent calls.
const util::Logger& audioLogger()
{
    static const util::Logger logger(QStringLiteral("Desktop"));
    return logger;
}

} // namespace tarnvik::platform
