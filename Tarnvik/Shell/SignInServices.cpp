#include "Tarnvik/Shell/SignInServices.h"

#include "Auth/UnavailableAuthenticator.h"
#include "Auth/UnavailableSessionStore.h"

namespace tarnvik::app {

SignInServices makeSignInServices()
{
    return {auth::UnavailableAuthenticator::factory(), std::make_unique<auth::UnavailableSessionStore>()};
}

} // namespace tarnvik::app
