/*
 * Pins down the URL helpers case by case: reading query items, building internal action links,
 * taking numeric ids from path segments, matching paths against regular expressions and
 * classifying local files by extension.
 */
#include "Util/UrlExtensions.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(UrlExtensionsTest, ReadsQueryItems)
{
    struct Case {
        const char* url;
        const char* name;
        std::optional<QString> value;
    };
    // A repeated name expects its first value. A bare name with no '=' expects nullopt, while
    // 'name=' expects an empty but present QString. Names match case-sensitively. Percent-encoding
    // is decoded, so %20 becomes a space and %2B a literal plus.
    const Case cases[] = {
        {"tarnvik://record?series_id=42", "series_id", QStringLiteral("42")},
        {"tarnvik://record?series_id=1&series_id=2", "series_id", QStringLiteral("1")},
        {"tarnvik://record?series_id", "series_id", std::nullopt},
        {"tarnvik://record?series_id=", "series_id", QString()},
        {"tarnvik://record?Series_id=1", "series_id", std::nullopt},
        {"tarnvik://record", "series_id", std::nullopt},
        {"tarnvik://auth?code=a%20b%2Bc", "code", QStringLiteral("a b+c")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(util::queryItem(QUrl(QString::fromLatin1(c.url)), QString::fromLatin1(c.name)), c.value);
    }
}

TEST(UrlExtensionsTest, MakesInternalActionLinks)
{
    EXPECT_EQ(util::tarnvikShowMoreUrl(), QUrl(QStringLiteral("tarnvik-internal://action/show-more")));
    EXPECT_EQ(util::tarnvikShowMoreUrl().scheme(), util::tarnvikInternalScheme);
    // An action name holding a space and a control character expects no URL at all, not an escaped
    // one.
    EXPECT_EQ(util::tarnvikActionUrl(QStringLiteral("bad action\x01")), std::nullopt);
}

TEST(UrlExtensionsTest, ExtractsNumericPathSegments)
{
    const QUrl video(QStringLiteral("https://tarnvik.example/videos/42"));
    // Segment indexes count path parts from zero, so in /videos/42 index 0 is 'videos' (not a
    // number) and 1 is 42. Indexes past the end or below zero expect nullopt.
    EXPECT_EQ(util::extractId(video, 1), 42);
    EXPECT_EQ(util::extractId(video, 0), std::nullopt);
    EXPECT_EQ(util::extractId(video, 2), std::nullopt);
    EXPECT_EQ(util::extractId(video, -1), std::nullopt);
    EXPECT_EQ(util::extractId(QUrl(QStringLiteral("https://tarnvik.example/videos/abc")), 1), std::nullopt);
    // A segment that decodes to a leading space before the digits is not accepted as a number.
    EXPECT_EQ(util::extractId(QUrl(QStringLiteral("https://tarnvik.example/videos/%2042")), 1), std::nullopt);
}

TEST(UrlExtensionsTest, MatchesPathsAndContentTypes)
{
    const QUrl url(QStringLiteral("https://tarnvik.example/series/7/videos"));
    EXPECT_TRUE(util::pathMatches(url, QStringLiteral("^/series/[0-9]+")));
    EXPECT_FALSE(util::pathMatches(url, QStringLiteral("^/videos")));
    // A pattern that does not compile expects false, not an error.
    EXPECT_FALSE(util::pathMatches(url, QStringLiteral("([unclosed")));

    // Extensions are compared without regard to case, so .PNG counts, and a file with no extension
    // is never an image.
    EXPECT_TRUE(util::isImage(QUrl::fromLocalFile(QStringLiteral("/tmp/photo.PNG"))));
    EXPECT_TRUE(util::isImage(QUrl::fromLocalFile(QStringLiteral("/tmp/drawing.svg"))));
    EXPECT_FALSE(util::isImage(QUrl::fromLocalFile(QStringLiteral("/tmp/movie.mp4"))));
    EXPECT_FALSE(util::isImage(QUrl::fromLocalFile(QStringLiteral("/tmp/no-extension"))));
    EXPECT_TRUE(
        util::conforms(QUrl::fromLocalFile(QStringLiteral("/tmp/movie.mp4")), util::ContentType::movie()));
    EXPECT_TRUE(
        util::conforms(QUrl::fromLocalFile(QStringLiteral("/tmp/anim.gif")), util::ContentType::gif()));
}
