#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWindow;

namespace tarnvik::app {

class HostingWindowController;

// A two-button question over the controller's window, answered without blocking: true when the user
// chose the first (default) button. False at once, showing nothing, when the window is not on screen.
QCoro::Task<bool> presentAlert(HostingWindowController& controller, QString message, QString informativeText,
    QString firstButton, QString secondButton);
// The same over any window of the program (a floating panel).
QCoro::Task<bool> presentAlert(
    QWindow& window, QString message, QString informativeText, QString firstButton, QString secondButton);
// The same in a window of its own, in front of every other and active, for a command that comes without
// a window (from the tray).
QCoro::Task<bool> presentQuestion(
    QString message, QString informativeText, QString firstButton, QString secondButton);

} // namespace tarnvik::app
