#pragma once

#include <optional>

namespace tarnvik::recorder {

// A rotation of the camera picture in quarter turns.
enum class CameraRotation {
    rotate0Degrees = 1,
    rotate90Degrees,
    rotate180Degrees,
    rotate270Degrees,
};

// The number of quarter turns, 0 to 3.
constexpr int rawValue(CameraRotation rotation)
{
    return int(rotation) - 1;
}

// Nothing for a number of quarter turns outside 0 to 3.
constexpr std::optional<CameraRotation> cameraRotation(int rawValue)
{
    if (rawValue < 0 || rawValue > 3)
        return std::nullopt;
    return CameraRotation(rawValue + 1);
}

} // namespace tarnvik::recorder
