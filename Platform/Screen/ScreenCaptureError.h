#pragma once

#include "Util/Error.h"

namespace tarnvik::platform {

enum class ScreenCaptureErrorKind {
    unavailable = 1, // no X server to capture (a Wayland-only session, no DISPLAY)
    connectionFailed, // the X server could not be reached, or the connection broke
    requestFailed, // the X server refused a request (an area off the screen)
    unsupportedScreen, // a root window whose pixels are not 32 bits of blue, green, red
};

// The one error of the screen-capture area; X11 error codes become one of these where they occur.
class ScreenCaptureError : public util::KindedError<ScreenCaptureErrorKind> {
public:
    using KindedError::KindedError;

    // Kind unavailable, "unavailable: " and the reason.
    static ScreenCaptureError unavailable(const QString& reason)
    {
        return ScreenCaptureError(
            ScreenCaptureErrorKind::unavailable, QStringLiteral("unavailable: ") + reason);
    }
};

} // namespace tarnvik::platform
