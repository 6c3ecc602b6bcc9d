#pragma once

namespace tarnvik::api {

struct OAuthToken;

// Hears from an API client about its authorization. Called on the main thread.
class APIClientDelegate {
public:
    virtual ~APIClientDelegate() = default;

    // The session is no longer valid: the user must sign in again.
    virtual void apiClientDidBecomeUnauthorized() = 0;
    // A refresh succeeded; the delegate keeps the new token.
    virtual void apiClientDidRefreshToken(const OAuthToken& token) = 0;
};

} // namespace tarnvik::api
