/*
 * Builds the recording controls strip: a panel whose view gets the recorder and whether the window
 * system is compositing, kept on every desktop. Its owner positions it; showWindow shows and
 * raises it.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderControlsWindowController.h"

#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Util/StandardOutput.h"

#include <cstdio>

namespace tarnvik::app {

ScreenRecorderControlsWindowController::ScreenRecorderControlsWindowController(
    ScreenRecorder& recorder, platform::WindowSystem& windowSystem)
    : m_window(new HostingPanel())
{
    m_window->setTitle(QStringLiteral("Controls"));
    loadRecordingView(*m_window, QStringLiteral("ScreenRecorderControlsView.qml"),
        {{QStringLiteral("recorder"), QVariant::fromValue(&recorder)},
            {QStringLiteral("compositing"), windowSystem.isCompositing()}});
    keepOnAllDesktops(*m_window, windowSystem);
}

ScreenRecorderControlsWindowController::~ScreenRecorderControlsWindowController()
{
    util::printLine(QString::asprintf(
        "*** deinit: <ScreenRecorderControlsWindowController: %p>", static_cast<const void*>(this)));
}

void ScreenRecorderControlsWindowController::showWindow()
{
    // Unlike the configuration panel, no activation is requested, so the keyboard stays where it
    // was.
    m_window->show();
    m_window->raise();
}

} // namespace tarnvik::app
