#include "Platform/Screen/ScreenCapture.h"

#include "Platform/Screen/X11DisplayList.h"
#include "Platform/Screen/X11ScreenInput.h"

namespace tarnvik::platform {

// X11 is the only capture there is; without an X display both fail when used, with the reason.
std::shared_ptr<DisplayList> ScreenCapture::displayList()
{
    return std::make_shared<X11DisplayList>();
}

std::shared_ptr<ScreenInput> ScreenCapture::makeScreenInput(const Display& display)
{
    return std::make_shared<X11ScreenInput>(display);
}

} // namespace tarnvik::platform
