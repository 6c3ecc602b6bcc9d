/*
 * Gives capture threads one shared logger, created on first use.
 */
#include "Platform/Media/CaptureLogging.h"

namespace tarnvik::platform {

const util::Logger& captureLogger()
{
    static const util::Logger logger(QStringLiteral("Desktop"));
    return logger;
}

} // namespace tarnvik::platform
