#pragma once

#include <QSize>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>

namespace tarnvik::testing {

// Files to upload, in a folder of the test's own that goes with it.
class UploadTestFiles {
public:
    // A movie of exactly `size` bytes (at least smallestRecording) whose bytes differ from file to file: one
    // frame of a tiny MP4, then a "free" box of random bytes, which players and demuxers pass over.
    QUrl recording(const QString& name, qint64 size);
    static constexpr qint64 smallestRecording = 4096;
    // A real movie of a moving, noisy test picture: H.264 in MP4, 640 × 360, made by ffmpeg. The noise
    // makes it large (about 4 MB a second), as a busy screen is, so that sending it takes a while.
    QUrl movie(const QString& name, double seconds);
    // A two-frame animated GIF of 16 × 9 pixels.
    QUrl gif(const QString& name);
    // An animated GIF made by the program's encoder: `frames` different pictures of `size` (a bar that
    // moves across a gradient), each shown for `frameSeconds` (whole centiseconds), played `repeat` more
    // times after the first (0: without end).
    QUrl animatedGif(
        const QString& name, QSize size, int frames, double frameSeconds, std::int16_t repeat = 0);
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

} // namespace tarnvik::testing
