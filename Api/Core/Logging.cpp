/*
 * Hands out one function-local static logger, built on first use and shared by every caller.
 */
#include "Api/Core/Logging.h"

namespace tarnvik::api {

const util::Logger& logger()
{
    static const util::Logger apiLogger(QStringLiteral("Api"));
    return apiLogger;
}

} // namespace tarnvik::api
