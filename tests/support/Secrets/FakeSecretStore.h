#pragma once

#include "Platform/Secrets/SecretStore.h"

#include <QMap>

#include <optional>

namespace tarnvik::testing {

// A keyring in memory: `items` is what it holds. A failure set in `failure` makes every operation
// fail with it until it is cleared, as a locked or broken keyring does; one set in `removalFailure` only
// the removals (of a key or of every item), as a keyring that refuses to delete does.
class FakeSecretStore final : public platform::SecretStore {
public:
    QCoro::Task<QByteArray> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

    QMap<QString, QByteArray> items;
    std::optional<platform::SecretStoreError> failure;
    std::optional<platform::SecretStoreError> removalFailure;
    int writes = 0;
    int removals = 0;
};

} // namespace tarnvik::testing
