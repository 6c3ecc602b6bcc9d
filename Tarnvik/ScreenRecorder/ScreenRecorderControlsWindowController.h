#pragma once

#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/WindowKit/HostingPanel.h"
#include "Tarnvik/WindowKit/ViewRelease.h"

#include <QObject>

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

class ScreenRecorder;

// The recording controls (ScreenRecorderControlsView.qml): a floating strip as wide as its groups
// and 44 points high, titled "Controls", above other windows on every desktop, never taking the
// focus, moved by dragging its background. Its owner places and shows it.
class ScreenRecorderControlsWindowController final : public QObject {
    Q_OBJECT

public:
    ScreenRecorderControlsWindowController(ScreenRecorder& recorder, platform::WindowSystem& windowSystem);
    // Writes "*** deinit: <…>" to standard output.
    ~ScreenRecorderControlsWindowController() override;

    HostingPanel& window() const { return *m_window; }
    void showWindow();

private:
    ViewPtr<HostingPanel> m_window;
};

} // namespace tarnvik::app
