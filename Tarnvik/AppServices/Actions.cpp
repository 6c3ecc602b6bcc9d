/*
 * Turns each action into a short name for logs: one fixed string per kind, and kinds that carry
 * data add only a headline or a nested name in parentheses.
 */
#include "Tarnvik/AppServices/Actions.h"

namespace tarnvik::app {

QString SessionAction::description() const
{
    // There is no default case, so the compiler can warn when a new kind is left out here.
    switch (m_kind) {
    case Kind::uploadFile:
        return QStringLiteral("uploadFile");
    case Kind::uploadRecording:
        return QStringLiteral("uploadRecording");
    case Kind::recordScreen:
        return QStringLiteral("recordScreen");
    case Kind::recordGif:
        return QStringLiteral("recordGif");
    case Kind::recordCanvas:
        return QStringLiteral("recordCanvas");
    case Kind::selectFile:
        return QStringLiteral("selectFile");
    }
    Q_UNREACHABLE();
}

QString AppAction::description() const
{
    switch (m_kind) {
    case Kind::session:
        // Nests the session action's own name, as in session(recordScreen).
        return QStringLiteral("session(%1)").arg(sessionAction().description());
    case Kind::displayNotification:
        // Only the title goes in; the body and URL stay out of the log.
        return QStringLiteral("displayNotification(%1)").arg(notification().title);
    case Kind::checkForUpdates:
        return QStringLiteral("checkForUpdates");
    case Kind::installUpdate:
        return QStringLiteral("installUpdate");
    case Kind::showSettings:
        return QStringLiteral("showSettings");
    case Kind::showMainMenu:
        return QStringLiteral("showMainMenu");
    case Kind::signIn:
        return QStringLiteral("signIn");
    case Kind::signOut:
        return QStringLiteral("signOut");
    case Kind::quit:
        return QStringLiteral("quit");
    case Kind::displayFailure:
        return QStringLiteral("displayFailure(%1)").arg(failure().title);
    }
    // Reached only by a value outside the enum, which the switch above treats as impossible.
    Q_UNREACHABLE();
}

} // namespace tarnvik::app
