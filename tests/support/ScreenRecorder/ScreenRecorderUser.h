#pragma once

#include "Tarnvik/ScreenRecorder/ScreenRecorderServices.h"

#include <QRect>
#include <QString>

class QQuickView;

namespace tarnvik::app {
class AppCoordinator;
class ScreenRecorderController;
} // namespace tarnvik::app

namespace tarnvik::testing {

// The user's part at the screen recorder of a signed-in application on the test's own X server
// (no window manager): the tray's menu, clicks in the recorder's windows, a region drawn in the picker,
// played with the real pointer through the X server (xdotool). Each step waits until the program shows
// what it acts on, and answers false when it never did.
class ScreenRecorderUser {
public:
    explicit ScreenRecorderUser(app::AppCoordinator& coordinator) : m_coordinator(coordinator) { }

    // The recorder the session shows now; null when there is none.
    app::ScreenRecorderController* controller() const;

    // Opens the tray's menu with a click on the icon, unless it is open already, and chooses the item.
    bool chooseFromTray(const QString& title);
    // Clicks the item with this object name in the window with this title, once it is shown and enabled.
    bool clickItem(const QString& windowTitle, const QString& name);
    // Draws the region in the picker, unless the picker shows it already: a press, a first movement where
    // the region starts, a movement to its far corner and the release, each once the program has seen the
    // one before.
    bool drawRegion(const QRect& region);
    // Waits until the controls show this much time recorded ("00:03").
    bool waitForElapsed(const QString& time);

private:
    app::AppCoordinator& m_coordinator;
};

// The program's own recorder services (screen capture, window system, sound server, questions), with
// the recordings under `dataFolder`.
app::ScreenRecorderServices recorderServicesIn(app::MediaAccess& mediaAccess, const QString& dataFolder);

// The shown top-level Qt Quick window with this title; null when there is none.
QQuickView* visibleView(const QString& title);
// The whole screen, saved under the test program's folder as <name>.png.
void saveScreenshot(const QString& name);

} // namespace tarnvik::testing
