#pragma once

#include "Util/Error.h"

namespace tarnvik::platform {

enum class DesktopErrorKind {
    // The facility does not exist here (no tray, no session bus, no endpoint configured, …).
    unavailable = 1,
    // The notification server refused or failed a request.
    notificationFailed,
    // The desktop could not open a URL or show a file.
    openFailed,
    // The autostart entry could not be written or removed.
    autostartFailed,
    // The update feed could not be fetched or read.
    updateCheckFailed,
    // The update feed's server could not be reached at all (no network, unknown host, time-out).
    updateServerUnreachable,
    // This process holds the single-instance lock but cannot listen for later launches.
    instanceChannelFailed,
    // Another process is the instance but did not take this launch in time: it is busy or stopped.
    instanceNotAnswering,
    // What this launch would hand to the instance is longer than a hand-over carries (a link that long).
    handOverTooLong,
};

// The exception of the desktop layers; its message says what failed and why.
class DesktopError : public util::KindedError<DesktopErrorKind> {
public:
    using KindedError::KindedError;

    static DesktopError unavailable(const QString& what);
    // A hand-over of `bytes` bytes, more than `maximum`: "the link is 70 KiB long, longer than the 64 KiB …".
    static DesktopError handOverTooLong(qsizetype bytes, qsizetype maximum);
};

} // namespace tarnvik::platform
