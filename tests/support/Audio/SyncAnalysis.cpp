#include "tests/support/Audio/SyncAnalysis.h"

#include "tests/support/Audio/ToneAnalysis.h"
#include "tests/support/Media/MovieProbe.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnvik::testing {

namespace {

constexpr double beepFrequency = 1000.0;
constexpr double windowSeconds = 0.004;
constexpr double stepSeconds = 0.001;
constexpr double quietSeconds = 0.3;
constexpr double heardAmplitude = 0.2;
constexpr double quietAmplitude = 0.05;
// A frame counts for the beep whose second it shows; greys near black or white could belong to either
// side of the second's turn and are left out. A second's start is told by a quarter of its frames.
constexpr double pairingSeconds = 0.45;
constexpr double clearOfTheTurn = 0.08;
constexpr int fewestFrames = 5;

struct Frame {
    double movieSeconds;
    double flashGrey; // the left half
    double timeGrey; // the right half
};

std::vector<Frame> frames(const QString& moviePath)
{
    std::vector<Frame> frames;
    MovieProbe::decodeVideo(moviePath, [&](double pts, const QImage& image) {
        const int width = image.width();
        const int height = image.height();
        const QRect flash(width / 10, height / 10, width * 3 / 10, height * 8 / 10);
        const QRect time(width * 6 / 10, height / 10, width * 3 / 10, height * 8 / 10);
        frames.push_back(
            {pts, double(qGray(meanColor(image, flash).rgb())), double(qGray(meanColor(image, time).rgb()))});
    });
    return frames;
}

// When the pattern's current second began, by each frame whose grey tells it clearly; the flash's white
// and the dark between flashes give the recording's own white and black.
std::vector<double> secondStarts(const std::vector<Frame>& frames)
{
    double black = 255;
    double white = 0;
    for (const Frame& frame : frames) {
        black = std::min(black, frame.flashGrey);
        white = std::max(white, frame.flashGrey);
    }
    std::vector<double> starts;
    if (white - black < 100)
        return starts;
    for (const Frame& frame : frames) {
        const double within = (frame.timeGrey - black) / (white - black);
        if (within > clearOfTheTurn && within < 1 - clearOfTheTurn)
            starts.push_back(frame.movieSeconds - within);
    }
    return starts;
}

// A beep starts where the 1 kHz tone, measured over a few milliseconds, rises after a stretch of quiet;
// other sounds (a microphone's hum) do not count.
std::vector<double> beepOnsets(const QString& moviePath)
{
    const DecodedSound sound = MovieProbe::decodeAudio(moviePath);
    std::vector<double> onsets;
    const auto window = std::size_t(windowSeconds * sound.sampleRate);
    const auto step = std::size_t(stepSeconds * sound.sampleRate);
    double quietFor = quietSeconds;
    for (std::size_t start = 0; start + window <= sound.samples.size(); start += step) {
        const double amplitude =
            toneAmplitude(std::span(sound.samples).subspan(start, window), sound.sampleRate, beepFrequency);
        if (amplitude < quietAmplitude) {
            quietFor += stepSeconds;
            continue;
        }
        // The estimate over a window reaches half the tone's strength when the tone fills half of it.
        if (amplitude >= heardAmplitude && quietFor >= quietSeconds)
            onsets.push_back(sound.startSeconds + (double(start) + double(window) / 2) / sound.sampleRate);
        if (amplitude >= heardAmplitude)
            quietFor = 0;
    }
    return onsets;
}

// The median of the slopes between every two points (Theil and Sen).
double medianSlope(const std::vector<std::pair<double, double>>& points)
{
    std::vector<double> slopes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            if (points[j].first != points[i].first)
                slopes.push_back((points[j].second - points[i].second) / (points[j].first - points[i].first));
        }
    }
    if (slopes.empty())
        return 0;
    std::nth_element(slopes.begin(), slopes.begin() + std::ptrdiff_t(slopes.size() / 2), slopes.end());
    return slopes[slopes.size() / 2];
}

} // namespace

double SyncMeasurement::shareWithin(double limitMs) const
{
    if (pairs.empty())
        return 0;
    const auto within = std::count_if(
        pairs.begin(), pairs.end(), [&](const Pair& pair) { return std::abs(pair.offsetMs) <= limitMs; });
    return double(within) / double(pairs.size());
}

SyncMeasurement measureSync(const QString& moviePath, double settlingSeconds)
{
    const std::vector<double> starts = secondStarts(frames(moviePath));
    const std::vector<double> beeps = beepOnsets(moviePath);
    SyncMeasurement measurement;
    if (beeps.empty())
        return measurement;
    // Seconds are counted beep by beep: a player that pauses shifts the beeps after it, but by less than a
    // second.
    int second = 0;
    for (std::size_t index = 0; index < beeps.size(); ++index) {
        const double beep = beeps[index];
        if (index > 0)
            second += int(std::lround(beep - beeps[index - 1]));
        if (beep < beeps.front() + settlingSeconds)
            continue;
        std::vector<double> shown;
        for (const double start : starts) {
            if (std::abs(start - beep) < pairingSeconds)
                shown.push_back(start);
        }
        if (int(shown.size()) < fewestFrames)
            continue;
        // A frame the player drew late, or the display showed late, tells a later start; the earlier
        // frames tell the truth, within the grey's own noise.
        const auto quarter = shown.begin() + std::ptrdiff_t(shown.size() / 4);
        std::nth_element(shown.begin(), quarter, shown.end());
        measurement.pairs.push_back({second, *quarter, (beep - *quarter) * 1000});
    }
    if (measurement.pairs.empty())
        return measurement;
    const auto count = double(measurement.pairs.size());
    for (const SyncMeasurement::Pair& pair : measurement.pairs) {
        measurement.meanOffsetMs += pair.offsetMs / count;
        if (std::abs(pair.offsetMs) > std::abs(measurement.largestOffsetMs))
            measurement.largestOffsetMs = pair.offsetMs;
    }
    std::vector<std::pair<double, double>> points;
    for (const SyncMeasurement::Pair& pair : measurement.pairs)
        points.emplace_back(pair.pictureSeconds, pair.offsetMs);
    measurement.driftMsPerMinute = medianSlope(points) * 60;
    return measurement;
}

double relativeDriftMsPerMinute(const SyncMeasurement& measured, const SyncMeasurement& control)
{
    // Each movie counts its seconds from the first beep it heard, and a recorder started later may have
    // missed the player's first: the control's count is shifted to where the two offsets' steps meet, the
    // shift by which their differences spread least.
    constexpr int largestShift = 3;
    std::vector<std::pair<double, double>> closest; // (second, ms)
    double closestSpread = std::numeric_limits<double>::max();
    for (int shift = -largestShift; shift <= largestShift; ++shift) {
        std::vector<std::pair<double, double>> differences;
        for (const SyncMeasurement::Pair& pair : measured.pairs) {
            const auto match = std::find_if(control.pairs.begin(), control.pairs.end(),
                [&](const SyncMeasurement::Pair& each) { return each.second == pair.second + shift; });
            if (match != control.pairs.end())
                differences.emplace_back(pair.second, pair.offsetMs - match->offsetMs);
        }
        if (differences.size() < measured.pairs.size() / 2)
            continue;
        std::vector<double> values;
        for (const auto& difference : differences)
            values.push_back(difference.second);
        const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        const double median = *middle;
        double spread = 0;
        for (const auto& difference : differences)
            spread += std::abs(difference.second - median) / double(differences.size());
        if (spread < closestSpread) {
            closestSpread = spread;
            closest = std::move(differences);
        }
    }
    return medianSlope(closest) * 60;
}

} // namespace tarnvik::testing
