#pragma once

#include "Platform/Desktop/StatusItem.h"
#include "Tarnvik/AppServices/Actions.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tarnvik::auth {
class Session;
}

namespace tarnvik::app {

// The tray item and its menu: the signed-in menu while a session exists, the signed-out one
// otherwise, rebuilt whenever the session is set. Every choice becomes an action for the handler;
// the menu itself decides nothing.
class StatusMenu : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const AppAction& action)>;
    using StatusItemFactory = std::function<std::unique_ptr<platform::StatusItem>()>;

    StatusMenu(
        StatusItemFactory makeStatusItem, std::shared_ptr<auth::Session> session, QObject* parent = nullptr);
    ~StatusMenu() override;

    // Receives the menu choices; without one they are dropped.
    Handler handler;

    const std::shared_ptr<auth::Session>& session() const { return m_session; }
    // Stores the session, then rebuilds the menu (once the item exists).
    void setSession(std::shared_ptr<auth::Session> session);

    // Creates the tray item with the "logo-status-item" picture and the menu that fits the session.
    void setup();
    void updateMenu();

    // Nothing before setup().
    platform::StatusItem* statusItem() const { return m_statusItem.get(); }

    static platform::Menu signedInMenu();
    static platform::Menu signedOutMenu();

private:
    void itemChosen(const QString& identifier);
    void send(const AppAction& action);

    StatusItemFactory m_makeStatusItem;
    std::shared_ptr<auth::Session> m_session;
    std::unique_ptr<platform::StatusItem> m_statusItem;
};

} // namespace tarnvik::app
