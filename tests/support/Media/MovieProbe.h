#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tarnvik::testing {

// Reads a movie or GIF back with FFmpeg's own demuxers and decoders, as a player would, so tests can
// check what a user gets: tracks, frame times, pixels and sound.
struct TrackSummary {
    QString codecName; // "h264", "aac", "gif"
    QString profile; // "High", "LC"
    QString colorSpace; // "smpte170m"
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channelCount = 0;
    double startSeconds = 0;
};

struct MovieSummary {
    QString formatName;
    double durationSeconds = 0;
    std::optional<TrackSummary> video;
    std::optional<TrackSummary> audio;
};

struct DecodedSound {
    int sampleRate = 0;
    double startSeconds = 0; // time of samples[0]
    std::vector<float> samples; // mono (the first channel)
};

class MovieProbe {
public:
    // Throws std::runtime_error when the file cannot be read.
    static MovieSummary summarize(const QString& path);
    // Decodes every video frame in order and hands it over as RGB32 with its presentation time.
    static void decodeVideo(
        const QString& path, const std::function<void(double ptsSeconds, const QImage& frame)>& visit);
    static std::vector<double> videoFrameTimes(const QString& path);
    // How many frames a movie being written holds so far; 0 while it cannot be read yet.
    static std::size_t videoFramesSoFar(const QString& path);
    static DecodedSound decodeAudio(const QString& path);
    // How many sound samples a movie being written holds so far; 0 while it cannot be read yet.
    static std::size_t audioSamplesSoFar(const QString& path);
    // The four characters of an MP4's top-level boxes, in file order ("ftyp", "moov", "moof", ...):
    // a finished movie has its index ("moov") in front and no fragments ("moof").
    static QStringList topLevelBoxes(const QString& path);
    // Whether the top-level boxes fill the file exactly: none was cut short.
    static bool hasWholeBoxes(const QString& path);
};

// The mean colour of a rectangle of an image.
QColor meanColor(const QImage& image, const QRect& rect);
// Largest difference of one channel between two colours.
int colorDistance(const QColor& a, const QColor& b);

} // namespace tarnvik::testing
