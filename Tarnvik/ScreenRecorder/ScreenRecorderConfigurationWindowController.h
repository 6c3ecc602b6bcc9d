#pragma once

#include "Tarnvik/ScreenRecorder/MediaDeviceChoice.h"
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/WindowKit/HostingPanel.h"
#include "Tarnvik/WindowKit/ViewRelease.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

class ScreenRecorder;

// The configuration panel before a movie recording (ScreenRecorderConfigurationView.qml): a floating
// panel 260 points wide and as high as its content, centred on its screen when made, above other
// windows on every desktop, moved by dragging its background. "Cancel" (and Escape) closes it; its
// owner hears windowWillClose() whenever it closes. It is not shown until its owner shows it; shown, it
// takes the keyboard, so that Escape cancels and Return records.
class ScreenRecorderConfigurationWindowController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen recorder controller")

public:
    ScreenRecorderConfigurationWindowController(
        ScreenRecorder& recorder, platform::WindowSystem& windowSystem);
    // Writes "*** deinit: <…>" to standard output.
    ~ScreenRecorderConfigurationWindowController() override;

    HostingPanel& window() const { return *m_window; }
    // Shows the panel in front, with the keyboard focus.
    void showWindow();
    // Closes the panel as the user would.
    Q_INVOKABLE void close();

signals:
    void windowWillClose();

private:
    ViewPtr<HostingPanel> m_window;
    // Children of the window, whose view reads them until it goes.
    MediaDeviceChoice* m_camera;
    MediaDeviceChoice* m_microphone;
};

} // namespace tarnvik::app
