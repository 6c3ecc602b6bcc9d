/*
 * Builds the configuration panel. The panel is made first so the camera and microphone choices can
 * be its children, and its view gets the recorder, both choices and the controller. The panel is
 * kept on every desktop and centred on its screen, and it reports each close through
 * windowWillClose.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderConfigurationWindowController.h"

#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Util/StandardOutput.h"

#include <QScreen>

#include <cstdio>

namespace tarnvik::app {

ScreenRecorderConfigurationWindowController::ScreenRecorderConfigurationWindowController(
    ScreenRecorder& recorder, platform::WindowSystem& windowSystem)
    : m_window(new HostingPanel(PanelFocus::whenShown)),
      m_camera(new MediaDeviceChoice(
          *recorder.deviceManager(), recorder::MediaDevice::Kind::camera, m_window.get())),
      m_microphone(new MediaDeviceChoice(
          *recorder.deviceManager(), recorder::MediaDevice::Kind::microphone, m_window.get()))
{
    m_window->setTitle(QStringLiteral("Recording"));
    // The view can reach this controller as "panel", and through it the invokable close().
    loadRecordingView(*m_window, QStringLiteral("ScreenRecorderConfigurationView.qml"),
        {{QStringLiteral("recorder"), QVariant::fromValue(&recorder)},
            {QStringLiteral("camera"), QVariant::fromValue(m_camera)},
            {QStringLiteral("microphone"), QVariant::fromValue(m_microphone)},
            {QStringLiteral("panel"), QVariant::fromValue(this)}});
    keepOnAllDesktops(*m_window, windowSystem);
    // Example: on a screen at x 0 and 1920 wide, the centre x is 959, so a 260-wide frame gets its
    // left edge at 830. A panel with no screen keeps its default position.
    if (const QScreen* screen = m_window->screen()) {
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->geometry().center());
        m_window->setPosition(frame.topLeft());
    }
    onClose(*m_window, this, [this] { emit windowWillClose(); });
}

ScreenRecorderConfigurationWindowController::~ScreenRecorderConfigurationWindowController()
{
    util::printLine(QString::asprintf(
        "*** deinit: <ScreenRecorderConfigurationWindowController: %p>", static_cast<const void*>(this)));
}

void ScreenRecorderConfigurationWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void ScreenRecorderConfigurationWindowController::close()
{
    m_window->close();
}

} // namespace tarnvik::app
