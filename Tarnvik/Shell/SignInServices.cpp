/*
 * Builds this program's sign-in services: the service authenticator's factory, and a session store
 * kept in the platform's secret store under the keychain service name.
 */
#include "Tarnvik/Shell/SignInServices.h"

#include "Auth/KeychainSessionStore.h"
#include "Auth/ServiceAuthenticator.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Secrets/SecretStore.h"

namespace tarnvik::app {

SignInServices makeSignInServices()
{
    return {auth::ServiceAuthenticator::factory(),
        std::make_unique<auth::KeychainSessionStore>(
            platform::integration().makeSecretStore(auth::KeychainSessionStore::keychainService))};
}

} // namespace tarnvik::app
