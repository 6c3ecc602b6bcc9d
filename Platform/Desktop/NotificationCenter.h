#pragma once

#include <QCoro/QCoroTask>
#include <QFlags>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace tarnvik::platform {

// One notification to show.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QVariantMap userInfo;

    // "<NotificationRequest identifier: …, title: …>"; the body and the user info stay out of it.
    QString description() const;

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// What a notification may do while the application is in front.
enum class PresentationOption {
    banner = 0x1,
    sound = 0x2,
    // Counted on the application's icon; no desktop here shows such a count, so it changes nothing.
    badge = 0x4,
};
Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PresentationOptions)

// Answers for the application when a notification is about to show while it is in front.
class NotificationCenterDelegate {
public:
    virtual ~NotificationCenterDelegate();

    // Asked on the main thread for each notification added while one of the application's windows is
    // active. Without banner the notification is not shown; without sound it is shown silently.
    virtual PresentationOptions willPresent(const NotificationRequest& request) = 0;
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

// The desktop's notification service. Desktop notification servers show every notification; while the
// application is in front, its delegate decides how one shows (not at all, silently, or as usual).
class NotificationCenter : public QObject {
    Q_OBJECT

public:
    explicit NotificationCenter(QObject* parent = nullptr);

    // Whether the user lets the application post notifications.
    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Shows the notification as the delegate answers while the application is in front, as usual
    // otherwise; throws DesktopError when the service refuses it or cannot be reached.
    QCoro::Task<> add(NotificationRequest request);

    // Asked while the application is in front; none: notifications show as usual. Not owned; the owner
    // takes it back (nullptr) before it goes.
    void setDelegate(NotificationCenterDelegate* delegate) { m_delegate = delegate; }
    // Whether the application is in front: by default whether one of its windows is active.
    std::function<bool()> isApplicationInFront;

signals:
    void didReceive(const NotificationResponse& response);

protected:
    // Shows the notification with the options: banner always, sound when asked for.
    virtual QCoro::Task<> show(NotificationRequest request, PresentationOptions options) = 0;

private:
    NotificationCenterDelegate* m_delegate = nullptr;
};

} // namespace tarnvik::platform
