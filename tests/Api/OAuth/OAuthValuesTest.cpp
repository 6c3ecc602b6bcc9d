/*
 * Tests the OAuth values that need no network. These are the PKCE verifier and its challenge, the
 * form encoding of token request bodies, and the URLs and scope that OAuthConfig derives from its
 * base. They also cover OAuthToken's expiry arithmetic, its redacted description and the two JSON
 * forms it reads.
 */
#include "Api/OAuth/FormBody.h"
#include "Api/OAuth/OAuthCodeVerifier.h"
#include "Api/OAuth/OAuthConfig.h"
#include "Api/OAuth/OAuthToken.h"
#include "Util/DecodingError.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarnvik;
using api::OAuthCodeVerifier;
using api::OAuthToken;

namespace {

OAuthToken sampleToken()
{
    // The fields in order are access token, refresh token, token type, scope, lifetime in seconds
    // (7200) and creation time in seconds since the epoch (1000).
    return {QStringLiteral("access-secret"), QStringLiteral("refresh-secret"), QStringLiteral("Bearer"),
        QStringLiteral("read write"), 7200, 1000};
}

QDateTime secondsAfterEpoch(qint64 seconds)
{
    // Fixing UTC keeps the comparisons independent of the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

TEST(OAuthCodeVerifierTest, IsTwoUpperCaseUuidsWithTheirS256Challenge)
{
    const OAuthCodeVerifier verifier = OAuthCodeVerifier::make();

    // The verifier is two upper case UUIDs joined with no separator: 36 + 36 = 72 characters.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}){2}$"))
                    .match(verifier.codeVerifier)
                    .hasMatch())
        << qPrintable(verifier.codeVerifier);
    // SHA-256 gives 32 bytes. Base64 of 32 bytes is 44 characters ending in one "=", and dropping
    // the padding leaves 43.
    EXPECT_EQ(verifier.codeChallenge.size(), 43);
    EXPECT_EQ(verifier.codeChallengeMethod, QStringLiteral("S256"));
    // Each call to make produces a new verifier.
    EXPECT_NE(OAuthCodeVerifier::make().codeVerifier, verifier.codeVerifier);
}

TEST(OAuthCodeVerifierTest, TheChallengeIsTheUrlSafeSha256OfTheVerifier)
{
    // The pair as RFC 7636's S256 computes it (python: urlsafe_b64encode(sha256(v)) without "=").
    const OAuthCodeVerifier verifier = OAuthCodeVerifier::forVerifier(
        QStringLiteral("9C1D7A44-0E5B-4E0B-9E8C-3D6F1F0A2B4C0F3E2D1C-5B4A-4938-8776-655443322110"));
    // Only URL-safe characters appear, with no padding.
    EXPECT_EQ(verifier.codeChallenge, QStringLiteral("e_Ev0Q5ZaovP6lraOqSLFeb0xgC67Epl3hcGp7ivCAk"));
}

TEST(FormBodyTest, KeepsOnlyLettersMarksAndDigitsAndEncodesEveryOtherByte)
{
    const struct {
        QString value;
        QByteArray encoded;
    } cases[] = {
        {QStringLiteral("abcXYZ019"), "abcXYZ019"},
        {QStringLiteral("tarnvik://auth"), "tarnvik%3A%2F%2Fauth"},
        {QStringLiteral("9C1D-7A44"), "9C1D%2D7A44"},
        {QStringLiteral("read write"), "read%20write"},
        {QStringLiteral("a+b=c&d"), "a%2Bb%3Dc%26d"},
        {QStringLiteral("_.~*"), "%5F%2E%7E%2A"},
        // Letters of any script stay, as UTF-8; a symbol outside the letters is encoded per byte.
        {QStringLiteral("\u00e9\u4e2d"), "\xc3\xa9\xe4\xb8\xad"},
        {QStringLiteral("\u20ac\U0001F600"), "%E2%82%AC%F0%9F%98%80"},
        {QString(), ""},
    };
    // Every byte outside letters, marks and digits becomes %XX, including "-", "_", "." and "~". A
    // space becomes %20, not "+". Euro and emoji are symbols, so their 3 and 4 UTF-8 bytes are
    // each encoded, while é and 中 stay as raw UTF-8.
    for (const auto& [value, encoded] : cases)
        EXPECT_EQ(api::formEncoded(value), encoded) << qPrintable(value);
}

TEST(FormBodyTest, JoinsNameValuePairsWithAmpersands)
{
    // The name "refresh_token" keeps its underscore while the value "refresh_token" becomes
    // refresh%5Ftoken. Sorting the split pairs makes the check independent of the order they are
    // joined in.
    const QByteArray body = api::formBody({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), QStringLiteral("r/1")}});
    QByteArrayList pairs = body.split('&');
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, QByteArrayList({"grant_type=refresh%5Ftoken", "refresh_token=r%2F1"}));
}

TEST(OAuthConfigTest, DerivesEveryUrlWithOneSlashAfterTheBase)
{
    const struct {
        const char* base;
        const char* tokenUrl;
    } cases[] = {
        {"https://tarnvik.com", "https://tarnvik.com/oauth/token"},
        {"https://tarnvik.com/", "https://tarnvik.com/oauth/token"},
        {"http://127.0.0.1:3000", "http://127.0.0.1:3000/oauth/token"},
    };
    for (const auto& [base, tokenUrl] : cases) {
        // A base with or without a trailing slash gives the same URL with one slash, and a port
        // stays in place.
        const api::OAuthConfig config {
            QUrl(QString::fromLatin1(base)), {}, {}, {}, QStringLiteral("tarnvik")};
        EXPECT_EQ(config.tokenUrl(), QUrl(QString::fromLatin1(tokenUrl)));
    }
    const api::OAuthConfig config {QUrl(QStringLiteral("https://tarnvik.com")), {}, {},
        {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("admin:read"),
            QStringLiteral("admin:write")},
        QStringLiteral("tarnvik")};
    EXPECT_EQ(config.authorizationUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/channels")));
    EXPECT_EQ(config.authorizeUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/authorize")));
    EXPECT_EQ(config.revokeTokenUrl(), QUrl(QStringLiteral("https://tarnvik.com/oauth/revoke")));
    // The scopes are joined with single spaces, in the order given.
    EXPECT_EQ(config.scope(), QStringLiteral("read write admin:read admin:write"));
    EXPECT_EQ(config.redirectURI(), QStringLiteral("tarnvik://auth"));
}

TEST(OAuthConfigTest, ARedirectSchemeEndingInAColonGetsNoSecondOneAndNoScopesGiveAnEmptyScope)
{
    const api::OAuthConfig config {
        QUrl(QStringLiteral("https://tarnvik.com")), {}, {}, {}, QStringLiteral("tarnvik:")};
    // A scheme that already ends in ":" still gives a single colon before "//auth".
    EXPECT_EQ(config.redirectURI(), QStringLiteral("tarnvik://auth"));
    EXPECT_EQ(config.scope(), QString());
}

TEST(OAuthTokenTest, ExpiresAfterItsLifetimeCountedFromCreation)
{
    const OAuthToken token = sampleToken();

    // Expiry is createdAt + expiresIn = 1000 + 7200 = 8200. Exactly 8200 is not yet expired, but
    // one millisecond later is.
    EXPECT_EQ(token.expirationDate(), secondsAfterEpoch(8200));
    EXPECT_FALSE(token.isExpired(secondsAfterEpoch(8199)));
    EXPECT_FALSE(token.isExpired(secondsAfterEpoch(8200)));
    EXPECT_TRUE(token.isExpired(secondsAfterEpoch(8200).addMSecs(1)));
    // Remaining time is the expiry minus now: 8200 - 8100 = 100 seconds, and 8200 - 8300 = -100
    // once past.
    EXPECT_DOUBLE_EQ(token.timeRemainingUntilExpiration(secondsAfterEpoch(8100)), 100.0);
    EXPECT_DOUBLE_EQ(token.timeRemainingUntilExpiration(secondsAfterEpoch(8300)), -100.0);
}

TEST(OAuthTokenTest, DescriptionNeverShowsTheTokens)
{
    // Lifetime, creation time, scope and type are shown; both tokens are replaced by <redacted>.
    EXPECT_EQ(sampleToken().description(),
        QStringLiteral("<OAuthToken accessToken: <redacted>, refreshToken: <redacted>, expiresIn: 7200, "
                       "createdAt: 1000 scope: read write, tokenType: Bearer>"));
}

TEST(OAuthTokenTest, TheStoredFormReadsBackAndKeepsItsKeys)
{
    const QJsonObject stored = sampleToken().toJson();
    // The stored form uses camelCase keys; QJsonObject lists them sorted.
    EXPECT_EQ(stored.keys(),
        QStringList({"accessToken", "createdAt", "expiresIn", "refreshToken", "scope", "tokenType"}));
    EXPECT_EQ(OAuthToken::fromJson(stored), sampleToken());
}

TEST(OAuthTokenTest, TheTokenEndpointsSnakeCaseReplyReadsAsAToken)
{
    const QByteArray reply = R"({"access_token":"access-secret","refresh_token":"refresh-secret",
        "token_type":"Bearer","scope":"read write","expires_in":7200,"created_at":1000})";
    EXPECT_EQ(OAuthToken::fromTokenResponse(reply), sampleToken());
    // fromTokenResponse also accepts the camelCase stored form, so both spellings decode to the
    // same token.
    EXPECT_EQ(OAuthToken::fromTokenResponse(QJsonDocument(sampleToken().toJson()).toJson()), sampleToken());
}

TEST(OAuthTokenTest, AnIncompleteOrMistypedReplyIsNoToken)
{
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"noCreatedAt",
            R"({"access_token":"a","refresh_token":"r","token_type":"Bearer","scope":"","expires_in":7200})"},
        {"textExpiry",
            R"({"access_token":"a","refresh_token":"r","token_type":"Bearer","scope":"","expires_in":"7200","created_at":1})"},
        {"fractionalTime",
            R"({"access_token":"a","refresh_token":"r","token_type":"Bearer","scope":"","expires_in":7200,"created_at":1.5})"},
        {"nullToken",
            R"({"access_token":null,"refresh_token":"r","token_type":"Bearer","scope":"","expires_in":7200,"created_at":1})"},
        {"array", "[]"},
        {"html", "<html>Bad gateway</html>"},
    };
    // Every row throws DecodingError: a missing field, a number sent as text, a fractional time, a
    // null token, a JSON array or text that is not JSON.
    for (const auto& [name, reply] : cases)
        EXPECT_THROW(OAuthToken::fromTokenResponse(reply), util::DecodingError) << name;
}
