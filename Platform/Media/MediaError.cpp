/*
 * Turns errno values and FFmpeg statuses into MediaError kinds and messages of the form
 * "<operation>: <cause>".
 */
#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

#include <cerrno>
#include <cstring>

namespace tarnvik::platform {

MediaErrorKind MediaError::kindForErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
        return MediaErrorKind::noSpace;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return MediaErrorKind::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
        return MediaErrorKind::readOnly;
    case EFBIG:
        return MediaErrorKind::fileTooLarge;
    case EEXIST:
        return MediaErrorKind::fileExists;
    default:
        return MediaErrorKind::ioError;
    }
}

QString MediaError::avErrorText(int status)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return QString::fromUtf8(text);
}

void MediaError::throwIfAvError(int status, const QString& operation, MediaErrorKind kind)
{
    // Non-negative FFmpeg statuses are successes.
    if (status >= 0)
        return;
    // FFmpeg hands system errors through as AVERROR(errno) (its own codes lie far below); those that
    // name a cause keep it.
    if (const int errnoValue = AVUNERROR(status);
        errnoValue < 4096 && kindForErrno(errnoValue) != MediaErrorKind::ioError)
        kind = kindForErrno(errnoValue);
    // Example: AVERROR(ENOSPC) unwraps to ENOSPC, so the kind becomes noSpace. AVERROR(EIO) maps
    // to ioError, which names no cause, so the kind the caller passed (encodeError by default)
    // stays.
    throw MediaError(kind, QStringLiteral("%1: %2").arg(operation, avErrorText(status)));
}

MediaError MediaError::fromErrno(int errnoValue, const QString& operation)
{
    // strerror's text is decoded with the local 8-bit codec.
    return MediaError(kindForErrno(errnoValue),
        QStringLiteral("%1: %2").arg(operation, QString::fromLocal8Bit(std::strerror(errnoValue))));
}

} // namespace tarnvik::platform
