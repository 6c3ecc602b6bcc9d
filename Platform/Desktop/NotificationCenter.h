#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tarnvik::platform {

// One notification to show.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QVariantMap userInfo;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// What the user did with a shown notification.
struct NotificationResponse {
    // The user clicked the notification itself.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");
    // The user closed the notification without acting on it.
    static inline const QString dismissActionIdentifier = QStringLiteral("dismiss");

    QString requestIdentifier;
    QString actionIdentifier;
    QVariantMap userInfo;

    // "<NotificationResponse identifier: …, action: …>"; the user info stays out of it.
    QString description() const;

    friend bool operator==(const NotificationResponse&, const NotificationResponse&) = default;
};

// The desktop's notification service.
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the user lets the application post notifications.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Shows the notification; throws DesktopError when the service refuses it or cannot be reached.
    virtual QCoro::Task<> add(NotificationRequest request) = 0;

signals:
    void didReceive(const NotificationResponse& response);
};

} // namespace tarnvik::platform
