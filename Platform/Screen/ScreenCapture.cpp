/*
 * Decides at each call between X11 capture and the Null implementations by trying to open an X
 * connection. A ScreenCaptureError while opening becomes the reason carried by the Null object.
 * Any other exception passes to the caller.
 */
#include "Platform/Screen/ScreenCapture.h"

#include "Platform/Screen/NullDisplayList.h"
#include "Platform/Screen/NullScreenInput.h"
#include "Platform/Screen/ScreenCaptureError.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11DisplayList.h"
#include "Platform/X11/X11ScreenInput.h"

#include <optional>

namespace tarnvik::platform {

namespace {

// Why the X server cannot be used now; none when it can.
std::optional<QString> whyX11IsUnavailable()
{
    try {
        // The connection returned is discarded; only whether opening throws matters.
        X11Connection::open();
        return std::nullopt;
    } catch (const ScreenCaptureError& error) {
        // The error's message becomes the reason, so a later use reports "unavailable: " followed
        // by that message.
        return error.message();
    }
}

} // namespace

std::shared_ptr<DisplayList> ScreenCapture::displayList()
{
    if (const std::optional<QString> reason = whyX11IsUnavailable())
        return std::make_shared<NullDisplayList>(*reason);
    return std::make_shared<X11DisplayList>();
}

std::shared_ptr<ScreenInput> ScreenCapture::makeScreenInput(const Display& display)
{
    if (const std::optional<QString> reason = whyX11IsUnavailable())
        return std::make_shared<NullScreenInput>(*reason);
    return std::make_shared<X11ScreenInput>(display);
}

} // namespace tarnvik::platform
