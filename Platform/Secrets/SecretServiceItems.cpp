#include "Platform/Secrets/SecretServiceItems.h"

#include "Platform/Secrets/SecretStore.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QMap>

#include <algorithm>
#include <limits>

namespace tarnvik::platform::secretservice {

namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");
const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString secretsServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString secretsItemInterface = QStringLiteral("org.freedesktop.Secret.Item");
const QString secretsPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
// The schema QtKeychain files its items under.
const QString qtKeychainSchema = QStringLiteral("org.qt.keychain");
// The path a method answers with when it needs no prompt.
const QString noPrompt = QStringLiteral("/");

using Attributes = QMap<QString, QString>;

// The answer to a call on an item that a search has just found but that no longer exists: gnome-keyring
// answers UnknownMethod ("Object does not exist at path …"), the Secret Service API names NoSuchObject.
bool isGone(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::UnknownObject || type == QDBusError::UnknownMethod
        || reply.errorName() == QStringLiteral("org.freedesktop.Secret.Error.NoSuchObject");
}

// One removal: what it is called in messages, and the time left for the keyring to answer.
struct Removal {
    QDBusConnection bus;
    QString what;
    std::chrono::milliseconds timeout;
    QDeadlineTimer deadline;

    SecretStoreError timedOut() const
    {
        return SecretStoreError(SecretStoreErrorKind::failed,
            QStringLiteral("The keyring did not answer within %1 seconds while %2.")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count())
                .arg(what));
    }

    SecretStoreError failed(const QString& why) const
    {
        return SecretStoreError(
            SecretStoreErrorKind::failed, QStringLiteral("The keyring failed while %1: %2").arg(what, why));
    }

    // What is left of the time, for the next call; throws once it has run out.
    int remainingMilliseconds() const
    {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            throw timedOut();
        return int(std::min<qint64>(left, std::numeric_limits<int>::max()));
    }

    // Sends a method call and waits for the answer, an error or not.
    QCoro::Task<QDBusMessage> send(QDBusMessage message) const
    {
        const QDBusPendingCall pending = bus.asyncCall(message, remainingMilliseconds());
        co_return co_await pending;
    }

    // Calls a method and waits for its answer; a D-Bus error becomes the SecretStoreError that says it.
    QCoro::Task<QDBusMessage> call(QDBusMessage message) const
    {
        QDBusMessage reply = co_await send(std::move(message));
        check(reply);
        co_return reply;
    }

    void check(const QDBusMessage& reply) const
    {
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
        switch (QDBusError(reply).type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::NoServer:
        case QDBusError::Disconnected:
            throw SecretStoreError(SecretStoreErrorKind::unavailable,
                QStringLiteral("unavailable: no keyring (Secret Service) answers: %1")
                    .arg(reply.errorMessage()));
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            throw timedOut();
        default:
            throw failed(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        }
    }

    // Runs the prompt a method asked for (none is "/"), and tells whether the user went through with it.
    QCoro::Task<bool> prompt(QDBusObjectPath path) const
    {
        if (path.path() == noPrompt || path.path().isEmpty())
            co_return true;
        PromptCompletion completion;
        QDBusConnection connection = bus;
        const auto listen = [&](bool on) {
            const QString signal = QStringLiteral("Completed");
            const char* slot = SLOT(onCompleted(bool, QDBusVariant));
            return on ? connection.connect(
                       secretsName, path.path(), secretsPromptInterface, signal, &completion, slot)
                      : connection.disconnect(
                          secretsName, path.path(), secretsPromptInterface, signal, &completion, slot);
        };
        if (!listen(true))
            throw failed(QStringLiteral("its prompt cannot be followed"));
        try {
            QDBusMessage start = QDBusMessage::createMethodCall(
                secretsName, path.path(), secretsPromptInterface, QStringLiteral("Prompt"));
            start << QString(); // no window to put the prompt above
            co_await call(start);
            if (!completion.finished)
                co_await qCoro(&completion, &PromptCompletion::completed,
                    std::chrono::milliseconds(remainingMilliseconds()));
        } catch (...) {
            listen(false);
            throw;
        }
        listen(false);
        if (!completion.finished) {
            // Take the prompt off the screen: no one waits for it any more.
            bus.asyncCall(QDBusMessage::createMethodCall(
                secretsName, path.path(), secretsPromptInterface, QStringLiteral("Dismiss")));
            throw timedOut();
        }
        co_return !completion.dismissed;
    }

    struct Found {
        QList<QDBusObjectPath> unlocked;
        QList<QDBusObjectPath> locked;
    };

    QCoro::Task<Found> search(Attributes attributes) const
    {
        QDBusMessage search = QDBusMessage::createMethodCall(
            secretsName, secretsPath, secretsServiceInterface, QStringLiteral("SearchItems"));
        search << QVariant::fromValue(attributes);
        const QDBusMessage reply = co_await call(search);
        co_return Found {qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)),
            qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1))};
    }

    QCoro::Task<> unlock(QList<QDBusObjectPath> items) const
    {
        QDBusMessage unlock = QDBusMessage::createMethodCall(
            secretsName, secretsPath, secretsServiceInterface, QStringLiteral("Unlock"));
        unlock << QVariant::fromValue(items);
        const QDBusMessage reply = co_await call(unlock);
        if (!co_await prompt(qdbus_cast<QDBusObjectPath>(reply.arguments().value(1))))
            throw SecretStoreError(SecretStoreErrorKind::failed,
                QStringLiteral("The keyring stayed locked (its unlock was dismissed) while %1.").arg(what));
    }

    QCoro::Task<> remove(QDBusObjectPath item) const
    {
        const QDBusMessage reply = co_await send(QDBusMessage::createMethodCall(
            secretsName, item.path(), secretsItemInterface, QStringLiteral("Delete")));
        if (isGone(reply))
            co_return; // removed meanwhile, by another removal
        check(reply);
        if (!co_await prompt(qdbus_cast<QDBusObjectPath>(reply.arguments().value(0))))
            throw failed(QStringLiteral("the prompt to remove an item was dismissed"));
    }
};

void registerTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<Attributes>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void PromptCompletion::onCompleted(bool wasDismissed, const QDBusVariant&)
{
    finished = true;
    dismissed = wasDismissed;
    emit completed();
}

QCoro::Task<> removeQtKeychainItems(QDBusConnection bus, QString service, std::chrono::milliseconds timeout)
{
    registerTypes();
    const Removal removal {bus, QStringLiteral("removing every item of \u201c%1\u201d").arg(service), timeout,
        QDeadlineTimer(timeout)};
    if (!bus.isConnected())
        throw SecretStoreError(SecretStoreErrorKind::unavailable,
            QStringLiteral(
                "unavailable: no keyring (Secret Service) answers: there is no D-Bus session bus"));
    const Attributes ours {
        {QStringLiteral("xdg:schema"), qtKeychainSchema}, {QStringLiteral("server"), service}};
    Removal::Found found = co_await removal.search(ours);
    if (!found.locked.isEmpty()) {
        co_await removal.unlock(found.locked);
        found = co_await removal.search(ours);
        if (!found.locked.isEmpty())
            throw SecretStoreError(SecretStoreErrorKind::failed,
                QStringLiteral("The keyring stayed locked while %1.").arg(removal.what));
    }
    for (const QDBusObjectPath& item : found.unlocked)
        co_await removal.remove(item);
}

} // namespace tarnvik::platform::secretservice
