#pragma once

#include "Util/Error.h"

namespace tarnvik::api {

enum class OAuthClientErrorKind {
    // The sign-in page's redirect carries no "code" query item (the user declined, or the page failed).
    invalidRedirectUrl = 1,
    // The service answered the move of an old bearer token with no redirect to the program's scheme.
    migrationError,
};

// A failure of the OAuth flow itself, before the service was asked anything; what the service answers
// is an APIError.
class OAuthClientError : public util::KindedError<OAuthClientErrorKind> {
public:
    using KindedError::KindedError;

    static OAuthClientError invalidRedirectUrl();
    static OAuthClientError migrationError();
};

} // namespace tarnvik::api
