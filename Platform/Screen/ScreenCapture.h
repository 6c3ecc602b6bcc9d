#pragma once

#include "Platform/Screen/Display.h"
#include "Platform/Screen/DisplayList.h"

#include <memory>

namespace tarnvik::platform {

class ScreenInput;

// The one place that chooses how the screen is captured: through the X server named by $DISPLAY when
// it can be reached, else by Null implementations whose every use fails with "unavailable: " and why.
// Chosen afresh at each call, so an X server that comes or goes is seen. Any thread.
struct ScreenCapture {
    static std::shared_ptr<DisplayList> displayList();
    static std::shared_ptr<ScreenInput> makeScreenInput(const Display& display);
};

} // namespace tarnvik::platform
