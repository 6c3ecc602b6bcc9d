#pragma once

#include "Tarnvik/Shell/HostingView.h"

namespace tarnvik::app {

// A floating panel for a QML view, for the screen recording's panels (configuration, controls, camera
// bubble): a tool window that stays above other windows, stays out of the task bar and never takes the
// keyboard focus, so that showing it or clicking it leaves the window the user works in active
// (the window system is told: no input focus wanted, shown without activation).
class HostingPanel : public HostingView {
    Q_OBJECT

public:
    explicit HostingPanel(QWindow* parent = nullptr);
};

} // namespace tarnvik::app
