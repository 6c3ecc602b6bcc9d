#pragma once

#include "Platform/Screen/Display.h"
#include "Platform/Screen/DisplayList.h"

#include <memory>

namespace tarnvik::platform {

class ScreenInput;

// The one place that chooses how the screen is captured: through the X server named by $DISPLAY, else
// nothing, with errors that say "unavailable: " and why.
struct ScreenCapture {
    static std::shared_ptr<DisplayList> displayList();
    static std::shared_ptr<ScreenInput> makeScreenInput(const Display& display);
};

} // namespace tarnvik::platform
