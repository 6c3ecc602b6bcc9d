#include "Util/Redaction.h"

#include "tests/support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(RedactionTest, KeepsQueryNamesAndHidesTheirValues)
{
    struct Case {
        const char* url;
        const char* redacted;
    };
    const Case cases[] = {
        {"tarnvik://auth?code=SECRETCODE&state=abc",
            "tarnvik://auth?code=%3Credacted%3E&state=%3Credacted%3E"},
        {"https://uploads.example/blob?X-Signature=abcdef&X-Expires=60",
            "https://uploads.example/blob?X-Signature=%3Credacted%3E&X-Expires=%3Credacted%3E"},
        {"https://user:password@tarnvik.example/path#fragment", "https://tarnvik.example/path"},
        {"tarnvik://record", "tarnvik://record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const QString text = util::redacted(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(text, QString::fromLatin1(c.redacted));
        EXPECT_FALSE(text.contains(QStringLiteral("SECRET")));
        EXPECT_FALSE(text.contains(QStringLiteral("abcdef")));
    }
}

TEST(RedactionTest, HidesSecretsAtAnyDepthOfAPayload)
{
    const QJsonObject payload = QJsonDocument::fromJson(R"({
        "access_token": "AT", "Refresh_Token": "RT", "expires_in": 7200,
        "data": {"createBlob": {"directUpload": {"url": "https://s3.example/put?Signature=SIG", "headers": {"Content-Type": "video/mp4"}}}},
        "list": [{"client_secret": "CS"}, "plain", 3]
    })")
                                    .object();

    const QString text =
        QString::fromUtf8(QJsonDocument(util::redacted(QJsonValue(payload)).toObject()).toJson());

    for (const char* secret : {"\"AT\"", "\"RT\"", "SIG", "\"CS\""})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
    EXPECT_TRUE(text.contains(QStringLiteral("7200")));
    EXPECT_TRUE(text.contains(QStringLiteral("video/mp4")));
    EXPECT_TRUE(text.contains(QStringLiteral("plain")));
    EXPECT_TRUE(text.contains(QStringLiteral("https://s3.example/put?Signature=")));
}

TEST(RedactionTest, HidesCredentialHeaders)
{
    EXPECT_EQ(
        util::redactedHeader(u"Authorization", QStringLiteral("Bearer abc")), QStringLiteral("<redacted>"));
    EXPECT_EQ(util::redactedHeader(u"cookie", QStringLiteral("a=b")), QStringLiteral("<redacted>"));
    EXPECT_EQ(util::redactedHeader(u"User-Agent", QStringLiteral("Tarnvik Desktop/1.0 (1)")),
        QStringLiteral("Tarnvik Desktop/1.0 (1)"));
}
