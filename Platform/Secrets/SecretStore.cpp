#include "Platform/Secrets/SecretStore.h"

#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"

#include <QDBusConnection>

namespace tarnvik::platform {

SecretStore::~SecretStore() = default;

std::shared_ptr<SecretStore> makeSecretStore(const QString& service)
{
    // The Secret Service is reached over the session bus; without one every keyring call would fail.
    if (!QDBusConnection::sessionBus().isConnected())
        return std::make_shared<NullSecretStore>(
            QStringLiteral("there is no D-Bus session bus, so no keyring to keep the sign-in in"));
    return std::make_shared<QtKeychainSecretStore>(service);
}

} // namespace tarnvik::platform
