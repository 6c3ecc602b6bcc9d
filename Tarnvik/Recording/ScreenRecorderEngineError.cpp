#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

namespace tarnvik::app {

ScreenRecorderEngineError::ScreenRecorderEngineError(
    ScreenRecorderEngineErrorKind kind, QString message, std::uint32_t encoderStatus)
    : KindedError(kind, std::move(message)), m_encoderStatus(encoderStatus)
{
}

ScreenRecorderEngineError ScreenRecorderEngineError::encoderError(std::uint32_t status, const QString& reason)
{
    return {ScreenRecorderEngineErrorKind::encoderError,
        QStringLiteral("encoderError(%1): %2").arg(status).arg(reason), status};
}

ScreenRecorderEngineError ScreenRecorderEngineError::invalidConfiguration(const QString& reason)
{
    return {ScreenRecorderEngineErrorKind::invalidConfiguration,
        QStringLiteral("invalidConfiguration: ") + reason};
}

ScreenRecorderEngineError ScreenRecorderEngineError::recordingFailed(const QString& reason)
{
    return {ScreenRecorderEngineErrorKind::recordingFailed, QStringLiteral("recordingFailed: ") + reason};
}

} // namespace tarnvik::app
