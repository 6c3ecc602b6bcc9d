#pragma once

#include <QString>

namespace tarnvik::api {

// The PKCE pair of one sign-in (RFC 7636, "S256"): the verifier stays with the client until the code
// exchange; the challenge goes out with the sign-in page.
struct OAuthCodeVerifier {
    // Two random UUIDs in canonical upper-case form, one after the other: 72 characters.
    QString codeVerifier;
    // The SHA-256 of the verifier in URL-safe Base64 without padding: 43 characters.
    QString codeChallenge;
    QString codeChallengeMethod;

    // A verifier of fresh random UUIDs.
    static OAuthCodeVerifier make();
    // The pair for a given verifier text.
    static OAuthCodeVerifier forVerifier(QString codeVerifier);

    friend bool operator==(const OAuthCodeVerifier&, const OAuthCodeVerifier&) = default;
};

} // namespace tarnvik::api
