/*
 * Holds the Recorder module's one logger, built on first call.
 */
#include "Recorder/Logging.h"

namespace tarnvik::recorder {

const util::Logger& logger()
{
    static const util::Logger recorderLogger(QStringLiteral("Recorder"));
    return recorderLogger;
}

} // namespace tarnvik::recorder
