/*
 * Sends notifications to the desktop's notification server over D-Bus and turns its signals back
 * into didReceive. show first asks the server once whether it reads body markup (the answer is
 * kept), then sends Notify and files the request under the id the server returns; the two slots
 * take a request out by id when the server reports a click or a close. The center may be deleted
 * while a call is pending, so each coroutine checks a QPointer before touching members after an
 * await.
 */
#include "Platform/Desktop/FreedesktopNotificationCenter.h"

#include "Platform/Desktop/DesktopError.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>

namespace tarnvik::platform {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// NotificationClosed's reason when the user closed the notification.
constexpr uint dismissedByUser = 2;

QDBusMessage methodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(service, path, interface, method);
}

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection connection, QObject* parent)
    : NotificationCenter(parent), m_connection(std::move(connection))
{
    // These subscriptions hear the server's signals for every program's notifications; the slots
    // drop ids not in m_shown.
    m_connection.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<bool> FreedesktopNotificationCenter::requestAuthorization()
{
    co_return true;
}

QCoro::Task<bool> FreedesktopNotificationCenter::serverShowsMarkup()
{
    // Only a successful answer is kept: a failed call throws before caching, so the next show asks
    // again.
    if (m_serverShowsMarkup)
        co_return *m_serverShowsMarkup;
    const QPointer self(this);
    const QDBusPendingCall pending = m_connection.asyncCall(methodCall(QStringLiteral("GetCapabilities")));
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw DesktopError(DesktopErrorKind::notificationFailed,
            QStringLiteral("the notification server did not answer: %1").arg(reply.errorMessage()));
    // The reply's first argument is the capability list; a missing or different one reads as no
    // markup.
    const bool showsMarkup =
        reply.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    if (self)
        m_serverShowsMarkup = showsMarkup;
    co_return showsMarkup;
}

QCoro::Task<> FreedesktopNotificationCenter::show(NotificationRequest request, PresentationOptions options)
{
    // The server answers while the program goes on: the center may be gone by then.
    const QPointer self(this);
    // Servers that read markup would otherwise take "<" and "&" in a video's title as markup.
    const bool escapeBody = co_await serverShowsMarkup();
    if (!self)
        co_return;
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    QVariantMap hints {{QStringLiteral("desktop-entry"), QStringLiteral("com.tarnvik.desktop")}};
    if (!options.testFlag(PresentationOption::sound))
        hints.insert(QStringLiteral("suppress-sound"), true);
    // Notify's arguments in order: application name, replaces id 0 for a new notification, no
    // icon, summary, body, action key and label pairs, hints, and timeout -1 for the server's
    // default.
    call << QStringLiteral("Tarnvik") << uint(0) << QString() << request.title
         << (escapeBody ? request.body.toHtmlEscaped() : request.body)
         << QStringList {NotificationResponse::defaultActionIdentifier, QStringLiteral("Open")} << hints
         << int(-1);
    const QDBusPendingCall pending = m_connection.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw DesktopError(DesktopErrorKind::notificationFailed,
            QStringLiteral("the notification server refused the notification: %1").arg(reply.errorMessage()));
    if (self)
        m_shown.insert(reply.arguments().value(0).toUInt(), std::move(request));
}

void FreedesktopNotificationCenter::onActionInvoked(uint id, const QString& actionKey)
{
    // Servers close a notification after its action ran; that close is no dismissal.
    const NotificationRequest request = m_shown.take(id);
    // take() removes the entry, so the close that follows finds nothing; an unknown id gives an
    // empty request.
    if (request.identifier.isEmpty())
        return; // another program's notification
    emit didReceive(NotificationResponse {request.identifier, actionKey, request.userInfo});
}

void FreedesktopNotificationCenter::onNotificationClosed(uint id, uint reason)
{
    const NotificationRequest request = m_shown.take(id);
    // The entry goes whatever the reason; closes by expiry or by the server are not reported.
    if (request.identifier.isEmpty() || reason != dismissedByUser)
        return;
    emit didReceive(NotificationResponse {
        request.identifier, NotificationResponse::dismissActionIdentifier, request.userInfo});
}

} // namespace tarnvik::platform
