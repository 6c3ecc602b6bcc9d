#pragma once

#include "Util/Error.h"

namespace tarnvik::platform {

// What went wrong in the capture session, a movie writer or the GIF encoder.
enum class MediaErrorKind {
    unavailable = 1, // the facility is missing on this machine (no X server, no sound server)
    invalidArgument, // a caller's mistake: a bad size, a format the writer does not take
    invalidState, // an operation out of order: a second start, a write after the finish
    fileExists, // the output file is there already; recordings never overwrite a file
    badPath, // the output's folder is missing
    noSpace, // the disk is full
    encodeError, // an encoder or the container writer failed
    ioError, // any other read or write failure
    captureFailed, // an input stopped capturing while its session ran (its display or server went away)
    readOnly, // the output's folder cannot be written: a read-only disk, or no permission
    fileTooLarge, // the file reached the largest size the system allows (EFBIG)
};

// The one exception type of the media layer. FFmpeg, libimagequant and system error codes are
// turned into one of these where they occur; the message names the operation and the cause.
class MediaError : public util::KindedError<MediaErrorKind> {
public:
    using KindedError::KindedError;

    // The kind that fits an errno value (ENOSPC → noSpace, ENOENT → badPath, EROFS → readOnly, EFBIG →
    // fileTooLarge, EEXIST → fileExists); ioError for any other.
    static MediaErrorKind kindForErrno(int errnoValue);
    // Throws for a negative FFmpeg status, with FFmpeg's own text: "<operation>: <av_strerror>".
    static void throwIfAvError(
        int status, const QString& operation, MediaErrorKind kind = MediaErrorKind::encodeError);
    static MediaError fromErrno(int errnoValue, const QString& operation);
    static QString avErrorText(int status);
};

} // namespace tarnvik::platform
