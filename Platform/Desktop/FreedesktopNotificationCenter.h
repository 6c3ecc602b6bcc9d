#pragma once

#include "Platform/Desktop/NotificationCenter.h"

#include <QDBusConnection>
#include <QHash>

#include <optional>

namespace tarnvik::platform {

// Notifications through the desktop's notification server (org.freedesktop.Notifications on the
// session bus). Each notification carries the "default" action, which servers run when the
// notification itself is clicked; closing it by hand reports the dismiss action.
class FreedesktopNotificationCenter final : public NotificationCenter {
    Q_OBJECT

public:
    explicit FreedesktopNotificationCenter(
        QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Desktop notifications need no permission: the user silences them in the server's settings.
    QCoro::Task<bool> requestAuthorization() override;

protected:
    QCoro::Task<> show(NotificationRequest request, PresentationOptions options) override;

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<bool> serverShowsMarkup();

    QDBusConnection m_connection;
    // The requests on screen, by the server's id.
    QHash<uint, NotificationRequest> m_shown;
    std::optional<bool> m_serverShowsMarkup;
};

} // namespace tarnvik::platform
