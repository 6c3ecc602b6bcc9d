#pragma once

#include <QString>

#include <vector>

namespace tarnvik::testing {

// How well sound and picture of a movie of the flash-and-beep pattern (FlashBeepPlayer) stay together:
// for each beep, the movie's picture tells when the pattern's second began (each frame's grey gives the
// time within the second it shows; the frames of the second are averaged, which takes the recorder's
// frame times out of the measure), and the beep's time less that is the offset (positive: the sound is
// late).
struct SyncMeasurement {
    struct Pair {
        double pictureSeconds; // when the picture showed the second's start
        double offsetMs;
    };
    std::vector<Pair> pairs;
    double meanOffsetMs = 0;
    double largestOffsetMs = 0; // the largest in size, with its sign
    double driftMsPerMinute = 0; // the offsets' slope over the movie's time

    // The share of pairs whose offset is within `limitMs` in size.
    double shareWithin(double limitMs) const;
};

// Measures a movie whose picture is the pattern's window alone. The first `settlingSeconds` after the
// first beep are left out (a player's first second or so is out of step).
SyncMeasurement measureSync(const QString& moviePath, double settlingSeconds);

} // namespace tarnvik::testing
