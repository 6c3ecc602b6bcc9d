#pragma once

#include <QString>

namespace tarnvik::platform {

// What a file holds as FFmpeg's demuxers read its container, to tell movies and GIFs from other files
// (a text, a picture, a sound) before they are uploaded. Looks at the contents, never at the name.
struct MediaFileProbe {
    enum class Kind {
        // A container with a moving picture (MP4, QuickTime, Matroska, WebM, AVI, …).
        movie = 1,
        gif,
        // Anything else; `problem` says what it is.
        other,
    };

    Kind kind = Kind::other;
    // The container as FFmpeg names it ("mov,mp4,m4a,3gp,3g2,mj2", "gif", "png_pipe"); empty when no
    // demuxer takes the file.
    QString containerName;
    // Why the file is no movie or GIF, in words ("it is a PNG picture"); empty for a movie or a GIF.
    QString problem;

    // Opens the file and reads its header and first packets: blocking, so never on the main thread.
    // Throws MediaError (ioError) when the file cannot be read at all.
    static MediaFileProbe ofFile(const QString& path);
    // Whether the movie at `path` holds a picture that plays: false when FFmpeg's demuxer cannot read it
    // as a movie, or reads it to its end without one. Reads no further than the first picture; a read
    // that fails on the way counts as a picture, as what lies beyond it is not known. Blocking.
    static bool holdsPicture(const QString& path);
};

} // namespace tarnvik::platform
