#pragma once

#include "Util/Error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace tarnvik::platform {

enum class SecretStoreErrorKind {
    // The key holds no item.
    notFound = 1,
    // There is no keyring to keep secrets in.
    unavailable,
    // The keyring refused or failed the request (locked, access denied, no answer).
    failed,
};

// The exception of the secret stores; its message says what failed and why.
class SecretStoreError : public util::KindedError<SecretStoreErrorKind> {
public:
    using KindedError::KindedError;
};

// The user's keyring as the program files its secrets in it: items of bytes by key, under the one
// service name the store was made for. Nothing is ever kept in plain text. The keyring is another
// process, so every operation is asynchronous; they are called on the main thread and resume there.
class SecretStore {
public:
    virtual ~SecretStore();

    // The key's item. Throws SecretStoreError: notFound when the key holds none.
    virtual QCoro::Task<QByteArray> read(QString key) = 0;
    // Writes the item, replacing any item the key held. Throws SecretStoreError.
    virtual QCoro::Task<> write(QString key, QByteArray secret) = 0;
    // Removes the key's item; a key that holds none is no failure. Throws SecretStoreError.
    virtual QCoro::Task<> remove(QString key) = 0;
    // Removes every item of the store, whatever its key, and nothing else of the keyring: other programs'
    // items and other service names' stay. A store that holds none is no failure. Throws SecretStoreError.
    virtual QCoro::Task<> removeAll() = 0;
};

} // namespace tarnvik::platform
