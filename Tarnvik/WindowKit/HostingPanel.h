#pragma once

#include "Tarnvik/WindowKit/HostingView.h"

namespace tarnvik::app {

// Whether a floating panel takes the keyboard.
enum class PanelFocus {
    // Never: showing it or clicking it leaves the window the user works in active (the window system is
    // told: no input focus wanted, shown without activation). The recording controls, the camera bubble.
    never = 1,
    // When it is shown, as the application's window in front, so that its keys work (the configuration
    // panel's Escape and Return): the owner asks for the focus as it shows the panel.
    whenShown,
};

// A floating panel for a QML view, for the screen recording's panels (configuration, controls, camera
// bubble): a tool window that stays above other windows and out of the task bar, taking the keyboard
// focus as `focus` says.
class HostingPanel : public HostingView {
    Q_OBJECT

public:
    explicit HostingPanel(PanelFocus focus = PanelFocus::never, QWindow* parent = nullptr);
};

} // namespace tarnvik::app
