#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

namespace tarnvik::app {

ScreenRecorderEngineError::ScreenRecorderEngineError(ScreenRecorderEngineErrorKind kind, QString message,
    std::uint32_t encoderStatus, std::optional<QUrl> keptFile)
    : KindedError(kind, std::move(message)), m_encoderStatus(encoderStatus), m_keptFile(std::move(keptFile))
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

ScreenRecorderEngineError ScreenRecorderEngineError::captureFailed(
    const QString& reason, std::optional<QUrl> keptFile)
{
    const QString kept = keptFile
        ? QStringLiteral("what was recorded until then is kept in %1").arg(keptFile->toLocalFile())
        : QStringLiteral("nothing was recorded");
    return {ScreenRecorderEngineErrorKind::captureFailed,
        QStringLiteral("captureFailed: %1; %2").arg(reason, kept), 0, std::move(keptFile)};
}

} // namespace tarnvik::app
