#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWindow;

namespace tarnvik::app {

class HostingWindowController;

// What the user answered a two-button question.
enum class AlertAnswer {
    firstButton = 1,
    secondButton,
    // Escape, or the box went away without a button: nothing was chosen.
    dismissed,
};

// What the second button of a question does.
enum class SecondButtonRole {
    // It backs out ("Cancel"): Escape and closing the box choose it too.
    cancel = 1,
    // It destroys something: only a click chooses it, and Escape answers `dismissed`.
    destructive,
};

// A two-button question over the window, answered without blocking; the first button is the default.
// `dismissed` at once, showing nothing, when the window is not on screen.
QCoro::Task<AlertAnswer> askQuestion(QWindow& window, QString message, QString informativeText,
    QString firstButton, QString secondButton, SecondButtonRole secondRole);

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
