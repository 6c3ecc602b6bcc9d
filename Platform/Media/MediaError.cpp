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
    case EACCES:
    case EPERM:
    case EROFS:
    case ENAMETOOLONG:
        return MediaErrorKind::badPath;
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
    if (status >= 0)
        return;
    // FFmpeg hands system errors through as AVERROR(errno); those keep their own kind.
    if (status == AVERROR(ENOSPC) || status == AVERROR(EDQUOT) || status == AVERROR(EACCES)
        || status == AVERROR(ENOENT) || status == AVERROR(EROFS))
        kind = kindForErrno(AVUNERROR(status));
    throw MediaError(kind, QStringLiteral("%1: %2").arg(operation, avErrorText(status)));
}

MediaError MediaError::fromErrno(int errnoValue, const QString& operation)
{
    return MediaError(kindForErrno(errnoValue),
        QStringLiteral("%1: %2").arg(operation, QString::fromLocal8Bit(std::strerror(errnoValue))));
}

} // namespace tarnvik::platform
