#pragma once

#include <QString>

namespace tarnvik::app {

// The kind of recording the capture engine makes.
enum class ScreenRecorderMode {
    canvas = 1,
    video,
    gif,
};

// What a screen recording captures: a whole display or a region of it. Stored by its raw text.
enum class ScreenRecorderSelection {
    fullScreen = 1,
    region,
};

// "fullScreen" or "region".
QString rawValue(ScreenRecorderSelection selection);

} // namespace tarnvik::app
