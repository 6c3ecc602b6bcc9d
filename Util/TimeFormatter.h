#pragma once

#include <QString>

namespace tarnvik::util {

// The elapsed time of a running recording: 5 s reads "00:05", 65 s "01:05", 3725 s "01:02:05".
struct TimeFormatter {
    static QString recordingDuration(double seconds);
};

// A player's time for a position in a video: 5 s reads "0:05", 65 s "1:05", 3725 s "1:02:05".
struct VideoTimeFormatStyle {
    QString format(double seconds) const;

    friend bool operator==(const VideoTimeFormatStyle&, const VideoTimeFormatStyle&) = default;
};

} // namespace tarnvik::util
