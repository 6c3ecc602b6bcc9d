#pragma once

#include <QString>

#include <vector>

namespace tarnvik::testing {

// How well sound and picture of a movie of the flash-and-beep pattern (FlashBeepPlayer) stay together:
// for each beep, the movie's picture tells when the pattern's second began (each frame's grey gives the
// time within the second it shows, so the recorder's frame times do not enter the measure; of the frames
// of the second, those the player did not draw late count), and the beep's time less that is the offset
// (positive: the sound is late).
struct SyncMeasurement {
    struct Pair {
        int second; // of the pattern, counted from the first beep heard
        double pictureSeconds; // when the picture showed the second's start
        double offsetMs;
    };
    std::vector<Pair> pairs;
    double meanOffsetMs = 0;
    double largestOffsetMs = 0; // the largest in size, with its sign
    // The offsets' slope over the movie's time: the median of the slopes between every two seconds
    // (Theil and Sen), so that the few seconds a busy machine holds the player up weigh little.
    double driftMsPerMinute = 0;

    // The share of pairs whose offset is within `limitMs` in size.
    double shareWithin(double limitMs) const;
};

// Measures a movie whose picture is the pattern's window alone. The first `settlingSeconds` after the
// first beep are left out (a player's first second or so is out of step).
SyncMeasurement measureSync(const QString& moviePath, double settlingSeconds);

// Whatever the player's picture and sound do, any recorder sees it too. Recorded side by side with a
// control that saw the same, the two offsets of each second part by the recorders' own difference only:
// this is its drift (ms per minute, measured as driftMsPerMinute is), over the seconds both measured.
double relativeDriftMsPerMinute(const SyncMeasurement& measured, const SyncMeasurement& control);

} // namespace tarnvik::testing
