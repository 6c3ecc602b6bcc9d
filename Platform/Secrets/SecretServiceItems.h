#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>

#include <chrono>

namespace tarnvik::platform {

// What QtKeychain cannot do, through the Secret Service's own D-Bus API (org.freedesktop.Secret.Service):
// finding and removing every item that QtKeychain filed under one service name. Its libsecret backend
// files each item under the schema "org.qt.keychain" (the attribute "xdg:schema"), with the service
// name as "server", the key as "user" and "plaintext" or "base64" as "type"; only items carrying both
// that schema and that server are touched, so another program's items stay, also one that happens to use
// the same "server" attribute.
namespace secretservice {

// Removes every item of the service name on the given bus: searches them in every collection, unlocks
// the locked ones (the keyring may ask the user) and deletes each. Every call and prompt must answer
// within `timeout` altogether. Throws SecretStoreError: unavailable when no Secret Service answers on
// the bus, failed when the keyring stays locked, refuses, or does not answer in time.
QCoro::Task<> removeQtKeychainItems(QDBusConnection bus, QString service, std::chrono::milliseconds timeout);

// Hears a Secret Service prompt's Completed signal (D-Bus signals reach slots by name only).
class PromptCompletion final : public QObject {
    Q_OBJECT

public:
    bool finished = false;
    bool dismissed = false;

public slots:
    void onCompleted(bool wasDismissed, const QDBusVariant& result);

signals:
    void completed();
};

} // namespace secretservice

} // namespace tarnvik::platform
