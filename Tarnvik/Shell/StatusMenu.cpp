/*
 * Keeps a tray item and fills it with one of two fixed menus, chosen by whether a session is held.
 * The item is made only in setup(), through the injected factory. Until then, setSession just
 * stores the session and updateMenu does nothing. A chosen item arrives as its identifier string
 * through the item's itemChosen signal. It is matched against the identifiers below and becomes an
 * AppAction passed to the public handler; an identifier not listed sends nothing.
 */
#include "Tarnvik/Shell/StatusMenu.h"

#include "Auth/Session.h"

namespace tarnvik::app {

using platform::MenuItem;

namespace {

// The item identifiers are the names of the items' actions.
const QString recordScreenItem = QStringLiteral("recordScreen");
const QString recordCanvasItem = QStringLiteral("recordCanvas");
const QString recordGifItem = QStringLiteral("recordGif");
const QString uploadFileItem = QStringLiteral("uploadFile");
const QString checkForUpdatesItem = QStringLiteral("checkForUpdates");
const QString showSettingsItem = QStringLiteral("showSettings");
const QString quitItem = QStringLiteral("quit");
const QString signInItem = QStringLiteral("signIn");

// Shared by both menus, so the signed-in and signed-out Check for Updates items read the same,
// ending in an ellipsis character.
const QString checkForUpdatesTitle = QStringLiteral("Check for Updates\u2026");

} // namespace

StatusMenu::StatusMenu(
    StatusItemFactory makeStatusItem, std::shared_ptr<auth::Session> session, QObject* parent)
    : QObject(parent), m_makeStatusItem(std::move(makeStatusItem)), m_session(std::move(session))
{
}

StatusMenu::~StatusMenu() = default;

void StatusMenu::setSession(std::shared_ptr<auth::Session> session)
{
    m_session = std::move(session);
    updateMenu();
}

void StatusMenu::setup()
{
    // Each call asks the factory for a new item, which replaces any item made earlier.
    m_statusItem = m_makeStatusItem();
    m_statusItem->setImage(QStringLiteral("logo-status-item"));
    connect(m_statusItem.get(), &platform::StatusItem::itemChosen, this, &StatusMenu::itemChosen);
    updateMenu();
}

void StatusMenu::updateMenu()
{
    if (m_statusItem)
        m_statusItem->setMenu(m_session ? signedInMenu() : signedOutMenu());
}

platform::Menu StatusMenu::signedInMenu()
{
    return {QStringLiteral("Tarnvik"),
        {
            MenuItem::action(QStringLiteral("Record Screen"), recordScreenItem, QStringLiteral("screen")),
            MenuItem::action(QStringLiteral("Record Canvas"), recordCanvasItem, QStringLiteral("canvas")),
            MenuItem::action(QStringLiteral("Record GIF"), recordGifItem, QStringLiteral("gif")),
            MenuItem::action(QStringLiteral("Upload Video"), uploadFileItem, QStringLiteral("upload")),
            MenuItem::separator(),
            MenuItem::action(checkForUpdatesTitle, checkForUpdatesItem),
            MenuItem::separator(),
            MenuItem::action(QStringLiteral("Settings"), showSettingsItem),
            MenuItem::action(QStringLiteral("Quit"), quitItem),
        }};
}

platform::Menu StatusMenu::signedOutMenu()
{
    return {QStringLiteral("Tarnvik"),
        {
            MenuItem::action(QStringLiteral("Sign in"), signInItem),
            MenuItem::action(checkForUpdatesTitle, checkForUpdatesItem),
            MenuItem::action(QStringLiteral("Quit"), quitItem),
        }};
}

void StatusMenu::itemChosen(const QString& identifier)
{
    // Matching is by exact string. The four recording and upload items become session actions,
    // with Upload Video mapping to selectFile; the rest are application-wide actions.
    if (identifier == recordScreenItem)
        send(AppAction::session(SessionAction::recordScreen()));
    else if (identifier == recordCanvasItem)
        send(AppAction::session(SessionAction::recordCanvas()));
    else if (identifier == recordGifItem)
        send(AppAction::session(SessionAction::recordGif()));
    else if (identifier == uploadFileItem)
        send(AppAction::session(SessionAction::selectFile()));
    else if (identifier == checkForUpdatesItem)
        send(AppAction::checkForUpdates());
    else if (identifier == showSettingsItem)
        send(AppAction::showSettings());
    else if (identifier == quitItem)
        send(AppAction::quit());
    else if (identifier == signInItem)
        send(AppAction::signIn());
}

void StatusMenu::send(const AppAction& action)
{
    if (handler)
        handler(action);
}

} // namespace tarnvik::app
