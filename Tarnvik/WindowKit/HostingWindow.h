#pragma once

#include "Tarnvik/WindowKit/HostingView.h"

namespace tarnvik::app {

// The ordinary-window twin of HostingPanel: the same frameless QML view, but a normal window that
// takes the focus when shown and clicked and stays in the window stack like any other.
class HostingWindow : public HostingView {
    Q_OBJECT

public:
    explicit HostingWindow(QWindow* parent = nullptr);
};

} // namespace tarnvik::app
