#pragma once

#include "Platform/Screen/DisplayList.h"

#include <memory>

namespace tarnvik::platform {

class X11Connection;

// The displays of an X server: each RandR output that shows part of the screen, with the primary
// output as the main display. A server without RandR outputs has one display, its whole screen, named
// by its root window. The device pixel ratio is Qt's for the screen of the same name (1 without Qt).
class X11DisplayList final : public DisplayList {
public:
    // The X display as $DISPLAY names one; empty: $DISPLAY's.
    explicit X11DisplayList(QString xDisplayName = {});
    // The X server this connection reaches, asked through it.
    explicit X11DisplayList(std::shared_ptr<X11Connection> connection);

    QList<Display> displays() const override;

private:
    const QString m_xDisplayName;
    const std::shared_ptr<X11Connection> m_connection;
};

} // namespace tarnvik::platform
