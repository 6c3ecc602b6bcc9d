#pragma once

#include <QString>

#include <optional>

namespace tarnvik::util {

// Positional duration text: hours, minutes and seconds joined by ":", each padded to two digits, with
// leading units that are zero left out ("05", "01:05", "01:02:05"). Fractions of a second are dropped,
// so a running timer shows whole elapsed seconds; hours grow past 24 rather than turning into days.
// No text for a negative or non-finite duration.
std::optional<QString> positionalDuration(double seconds);

} // namespace tarnvik::util
