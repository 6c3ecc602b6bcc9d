#pragma once

#include "Platform/Secrets/SecretStore.h"

namespace tarnvik::platform {

// Where there is no keyring: nothing is stored, so reading and writing fail with "unavailable: …" and
// removing a key succeeds; removing every item fails with "unavailable: …" too, as there is no keyring
// to clear (nor to tell that nothing of the program's is left in it).
class NullSecretStore final : public SecretStore {
public:
    explicit NullSecretStore(QString reason);

    QCoro::Task<QByteArray> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

private:
    SecretStoreError unavailable() const;

    QString m_reason;
};

} // namespace tarnvik::platform
