/*
 * Each operation first throws `failure` when it is set, and each removal then throws
 * `removalFailure`, before touching `items`, so a failed call leaves the counters and items as
 * they were. The throws happen inside the coroutines, so they reach the caller when the task is
 * awaited.
 */
#include "tests/support/Secrets/FakeSecretStore.h"

namespace tarnvik::testing {

QCoro::Task<QByteArray> FakeSecretStore::read(QString key)
{
    if (failure)
        throw *failure;
    // A missing key fails as notFound, whereas remove succeeds on a missing key.
    if (!items.contains(key))
        throw platform::SecretStoreError(platform::SecretStoreErrorKind::notFound,
            QStringLiteral("The keyring holds no item \u201c%1\u201d.").arg(key));
    co_return items.value(key);
}

QCoro::Task<> FakeSecretStore::write(QString key, QByteArray secret)
{
    if (failure)
        throw *failure;
    ++writes;
    items.insert(key, secret);
    co_return;
}

QCoro::Task<> FakeSecretStore::remove(QString key)
{
    if (failure)
        throw *failure;
    if (removalFailure)
        throw *removalFailure;
    // Counts every removal that got past the failures, even when the key was absent.
    ++removals;
    items.remove(key);
    co_return;
}

QCoro::Task<> FakeSecretStore::removeAll()
{
    if (failure)
        throw *failure;
    if (removalFailure)
        throw *removalFailure;
    ++removals;
    items.clear();
    co_return;
}

} // namespace tarnvik::testing
