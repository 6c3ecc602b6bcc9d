/*
 * Returns one function-local static logger, built on the first call.
 */
#include "Tarnvik/Logging.h"

namespace tarnvik::app {

const util::Logger& logger()
{
    static const util::Logger desktopLogger(QStringLiteral("Desktop"));
    return desktopLogger;
}

} // namespace tarnvik::app
