/*
 * Gives module Auth one shared logger, made at first use.
 */
#include "Auth/Logging.h"

namespace tarnvik::auth {

const util::Logger& logger()
{
    static const util::Logger authLogger(QStringLiteral("Auth"));
    return authLogger;
}

} // namespace tarnvik::auth
