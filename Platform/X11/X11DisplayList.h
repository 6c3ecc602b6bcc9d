#pragma once

#include "Platform/Screen/DisplayList.h"

namespace tarnvik::platform {

// The displays of an X server: each RandR output that shows part of the screen, with the primary
// output as the main display. A server without RandR outputs has one display, its whole screen, named
// by its root window. The device pixel ratio is Qt's for the screen of the same name (1 without Qt).
class X11DisplayList final : public DisplayList {
public:
    // The X display as $DISPLAY names one; empty: $DISPLAY's.
    explicit X11DisplayList(QString xDisplayName = {});

    QList<Display> displays() const override;

private:
    const QString m_xDisplayName;
};

} // namespace tarnvik::platform
