#pragma once

#include "Auth/Authenticator.h"
#include "Auth/SessionStore.h"

#include <memory>

namespace tarnvik::app {

// How this program signs in and where it keeps the session: the one place that chooses them. Built
// into the program beside main.cpp, so that a program made for measuring it can bring its own.
struct SignInServices {
    auth::AuthenticatorFactory makeAuthenticator;
    std::unique_ptr<auth::SessionStore> sessionStore;
};

SignInServices makeSignInServices();

} // namespace tarnvik::app
