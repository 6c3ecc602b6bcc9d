/*
 * Makes PKCE pairs: the verifier text from two fresh random UUIDs, and its "S256" challenge from
 * the SHA-256 of that text.
 */
#include "Api/OAuth/OAuthCodeVerifier.h"

#include "Api/Digest/Hash.h"

#include <QUuid>

namespace tarnvik::api {

OAuthCodeVerifier OAuthCodeVerifier::make()
{
    const auto uuid = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    return forVerifier(uuid() + uuid());
}

OAuthCodeVerifier OAuthCodeVerifier::forVerifier(QString codeVerifier)
{
    QString challenge = Hash::sha256(codeVerifier, Hash::Encoding::base64UrlSafe);
    return {std::move(codeVerifier), std::move(challenge), QStringLiteral("S256")};
}

} // namespace tarnvik::api
