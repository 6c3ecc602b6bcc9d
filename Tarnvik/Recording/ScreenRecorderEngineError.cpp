/*
 * Builds each kind of recording error with a message that begins with the kind's name, so one
 * string serves both the log and the user. Only encoderError carries a status. Only captureFailed
 * and writeFailed carry a kept file, and both add a clause to the message saying whether anything
 * was kept.
 */
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

namespace tarnvik::app {

ScreenRecorderEngineError::ScreenRecorderEngineError(ScreenRecorderEngineErrorKind kind, QString message,
    std::uint32_t encoderStatus, std::optional<QUrl> keptFile)
    : KindedError(kind, std::move(message)), m_encoderStatus(encoderStatus), m_keptFile(std::move(keptFile))
{
}

ScreenRecorderEngineError ScreenRecorderEngineError::encoderError(std::uint32_t status, const QString& reason)
{
    // Status 3 with reason "x" gives the message "encoderError(3): x" and encoderStatus() 3.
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

namespace {

QString keptText(const std::optional<QUrl>& keptFile)
{
    // The clause follows keptFile's presence, so the message and keptFile() always agree.
    return keptFile
        ? QStringLiteral("what was recorded until then is kept in %1").arg(keptFile->toLocalFile())
        : QStringLiteral("nothing could be recorded");
}

} // namespace

ScreenRecorderEngineError ScreenRecorderEngineError::captureFailed(
    const QString& reason, std::optional<QUrl> keptFile)
{
    // captureFailed("display gone", no file) reads "captureFailed: display gone; nothing could be
    // recorded", with status 0.
    return {ScreenRecorderEngineErrorKind::captureFailed,
        QStringLiteral("captureFailed: %1; %2").arg(reason, keptText(keptFile)), 0, std::move(keptFile)};
}

ScreenRecorderEngineError ScreenRecorderEngineError::writeFailed(
    const QString& reason, std::optional<QUrl> keptFile)
{
    return {ScreenRecorderEngineErrorKind::writeFailed,
        QStringLiteral("writeFailed: %1; %2").arg(reason, keptText(keptFile)), 0, std::move(keptFile)};
}

} // namespace tarnvik::app
