#pragma once

#include "Platform/Secrets/SecretStore.h"

namespace tarnvik::platform {

// Where there is no keyring: nothing is stored, so reading and writing fail with "unavailable: …" and
// removing succeeds.
class NullSecretStore final : public SecretStore {
public:
    explicit NullSecretStore(QString reason);

    QCoro::Task<QByteArray> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;

private:
    SecretStoreError unavailable() const;

    QString m_reason;
};

} // namespace tarnvik::platform
