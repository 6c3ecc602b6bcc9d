/*
 * Answers for a missing keyring with the reason it was given.
 */
#include "Platform/Secrets/NullSecretStore.h"

namespace tarnvik::platform {

NullSecretStore::NullSecretStore(QString reason) : m_reason(std::move(reason))
{
}

SecretStoreError NullSecretStore::unavailable() const
{
    return SecretStoreError(SecretStoreErrorKind::unavailable, QStringLiteral("unavailable: ") + m_reason);
}

QCoro::Task<QByteArray> NullSecretStore::read(QString)
{
    // Because of the co_return this is a coroutine, so the error is carried by the returned task
    // rather than thrown at the call.
    throw unavailable();
    co_return QByteArray();
}

QCoro::Task<> NullSecretStore::write(QString, QByteArray)
{
    throw unavailable();
    co_return;
}

QCoro::Task<> NullSecretStore::remove(QString)
{
    // Removing succeeds, since nothing can be stored here to remove.
    co_return;
}

QCoro::Task<> NullSecretStore::removeAll()
{
    throw unavailable();
    co_return;
}

} // namespace tarnvik::platform
