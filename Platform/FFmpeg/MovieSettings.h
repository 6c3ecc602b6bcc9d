#pragma once

#include <QSize>
#include <QString>

namespace tarnvik::platform {

// The H.264 track of a movie. Frames of another size are scaled to this one.
struct VideoTrackSettings {
    // The settings for a movie of this many pixels (even sizes): "veryfast" up to about 2560 × 1440,
    // where it keeps 30 frames a second on two cores; "ultrafast" above, where "veryfast" does not.
    static VideoTrackSettings forFrameSize(QSize size);

    int width = 0; // pixels, even
    int height = 0; // pixels, even
    // x264's speed against file size, measured on 1080p screen content on two cores (bench/Recording):
    // "veryfast" makes files a half to a third of "ultrafast"'s for 1.3 to 1.9 times the CPU, still
    // well within a core; "superfast" saves a quarter of that CPU for files 1.2 to 2.2 times larger;
    // "faster" costs a third more for no smaller files.
    QString x264Preset = QStringLiteral("veryfast");
    // Constant quality (x264's default, 23) rather than a bit rate: a still page of text takes a tenth of
    // the bits a playing video does, and every byte is uploaded.
    int constantRateFactor = 23;
    // One key frame a second at the usual 30 frames: a fragment per second, so a crash loses little.
    int keyFrameInterval = 30;
};

inline VideoTrackSettings VideoTrackSettings::forFrameSize(QSize size)
{
    constexpr qint64 largestVeryfastPixels = 2560 * 1440;
    VideoTrackSettings settings;
    settings.width = size.width();
    settings.height = size.height();
    if (qint64(size.width()) * size.height() > largestVeryfastPixels)
        settings.x264Preset = QStringLiteral("ultrafast");
    return settings;
}

// The AAC track of a movie. Its input is 32-bit float at the track's rate and channel count.
struct AudioTrackSettings {
    int sampleRate = 48000;
    int channelCount = 1;
    int bitRate = 96000;
};

} // namespace tarnvik::platform
