#pragma once

#include "Platform/Secrets/SecretStore.h"

#include <chrono>

namespace QKeychain {
class Job;
}

namespace tarnvik::platform {

// The Secret Service (gnome-keyring, KWallet's Secret Service, KeePassXC…) through QtKeychain, with
// the plain-text fallback off: where no keyring answers, the operations fail instead of writing the
// secret into a settings file. QtKeychain cannot list or clear a service's items, so removeAll() goes to
// the Secret Service's own D-Bus API on the session bus (SecretServiceItems.h). It reaches the items
// QtKeychain files there through libsecret: not those of a Plasma desktop whose QtKeychain keeps them in
// KWallet's own store (kwalletd) instead of the Secret Service.
class QtKeychainSecretStore final : public SecretStore {
public:
    explicit QtKeychainSecretStore(QString service);

    QCoro::Task<QByteArray> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray secret) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;

    // How long an operation waits for the keyring, which may be showing the user an unlock prompt.
    static constexpr std::chrono::seconds answerTimeout {120};

private:
    // Starts the job and waits for its answer; throws SecretStoreError for a failure (a missing entry
    // only when `missingIsFailure`). `what` names the step for the message.
    QCoro::Task<> run(QKeychain::Job& job, QString what, bool missingIsFailure);

    QString m_service;
};

} // namespace tarnvik::platform
