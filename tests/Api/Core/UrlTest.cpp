// Strict URL parsing and appending a query item, as the models use them.
#include "Api/Core/QueryItems.h"
#include "Api/Core/StrictUrl.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

// A text either parses or not, and a parsed URL must print back, fully encoded, as exactly the
// input text, so parsing neither re-encodes nor normalises. The rows cover relative references,
// raw characters that need percent-encoding, broken escapes, malformed hosts and ports, and the
// sub-delimiters allowed as they stand.
TEST(StrictUrlTest, ParsesOnlyAbsoluteUrlsMadeOfAllowedCharacters)
{
    struct Row {
        const char* text;
        bool parses;
    };
    const Row rows[] = {
        {"https://acme.tarnvik.example/v/abc123", true},
        {"https://cdn.tarnvik.example/t/1.jpg?sig=a%2Bb&exp=1", true},
        {"http://[::1]:8080/x", true},
        {"", false},
        {"not a url", false},
        {"https://acme.tarnvik.example/a b", false},
        {"https://acme.tarnvik.example/%zz", false},
        {"/v/abc123", false},
        {"abc123", false},
        // Characters that must arrive percent-encoded, and percent signs without two hex digits after them.
        {"https://acme.tarnvik.example/v/x{y}", false},
        {"https://acme.tarnvik.example/v/x|y", false},
        {"https://acme.tarnvik.example/v/x^y", false},
        {"https://acme.tarnvik.example/v/x`y", false},
        {"https://acme.tarnvik.example/v\\x", false},
        {"https://acme.tarnvik.example/v/\"x\"", false},
        {"https://acme.tarnvik.example/v/<x>", false},
        {"https://acme.tarnvik.example/v/x\ty", false},
        {"https://acme.tarnvik.example/v/x\x7fy", false},
        {"https://acme.tarnvik.example/v/x\x01", false},
        {"https://acme.tarnvik.example/v/x%2", false},
        {"https://acme.tarnvik.example/v/x%g1", false},
        {"https://acme.tarnvik.example/v/x?q=a b", false},
        // Hosts and ports that do not parse.
        {"https://exa mple.example/", false},
        {"https://a..example/", false},
        {"https://-a.example/", false},
        {"https://acme.tarnvik.example:99999/", false},
        {"https://acme.tarnvik.example:abc/", false},
        {"https://a@b@c.example/", false},
        {"https://[::1/x", false},
        // Delimiters and escapes that are allowed where they stand.
        {"https://acme.tarnvik.example/v/x'y(z)*!$,;=+&:~", true},
        {"https://acme.tarnvik.example/v/x?q=%2B%25#frag?x/y", true},
        {"https://user:pw@acme.tarnvik.example:8443/v", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // fromLatin1 keeps each byte as one code point, so control bytes such as \x01 and \x7f
        // reach the parser unchanged.
        const std::optional<QUrl> url = parseStrictUrl(QString::fromLatin1(row.text));
        EXPECT_EQ(url.has_value(), row.parses);
        if (url) {
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(row.text));
        }
    }
    // An absent text gives nullopt, like a text that fails to parse.
    EXPECT_EQ(parseStrictUrl(std::optional<QString>()), std::nullopt);
}

// The new item goes after the existing query, joined by "&", and before any fragment, and a bare
// "?" gets no stray "&". The existing query keeps its bytes, "+", "%2B", "%20" and a valueless
// item included. A nullopt value writes the name alone, and in the new name and value "&", "=",
// space, "#" and "+" are percent-encoded so they cannot be read as delimiters.
TEST(QueryItemsTest, AppendsAfterTheExistingQueryWithoutEncodingItAgain)
{
    struct Row {
        const char* url;
        const char* name;
        std::optional<QString> value;
        const char* expected;
    };
    const Row rows[] = {
        {"https://a.example/v/1", "t", QStringLiteral("12.0"), "https://a.example/v/1?t=12.0"},
        {"https://a.example/v/1?a=b", "t", QStringLiteral("12.0"), "https://a.example/v/1?a=b&t=12.0"},
        {"https://a.example/v/1?", "t", QStringLiteral("1.5"), "https://a.example/v/1?t=1.5"},
        {"https://a.example/v/1?q=c+d&e=%2B&f=%20&g", "t", QStringLiteral("0.0"),
            "https://a.example/v/1?q=c+d&e=%2B&f=%20&g&t=0.0"},
        {"https://a.example/v/1#at", "t", QStringLiteral("3.0"), "https://a.example/v/1?t=3.0#at"},
        {"https://a.example/v/1", "flag", std::nullopt, "https://a.example/v/1?flag"},
        {"https://a.example/v/1", "a&b", QStringLiteral("c=d #e+f"),
            "https://a.example/v/1?a%26b=c%3Dd%20%23e%2Bf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        // Each input is asserted valid in StrictMode, so a row can fail only on appending, not on
        // parsing.
        const QUrl url(QString::fromLatin1(row.url), QUrl::StrictMode);
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(
            appendingQueryItem(url, QString::fromLatin1(row.name), row.value).toString(QUrl::FullyEncoded),
            QString::fromLatin1(row.expected));
    }
}

// A URL that QUrl rejects comes back unchanged instead of gaining the item.
TEST(QueryItemsTest, GivesBackAUrlItCannotTakeApart)
{
    const QUrl invalid(QStringLiteral("https://a.example/%zz"), QUrl::StrictMode);
    ASSERT_FALSE(invalid.isValid());
    EXPECT_EQ(appendingQueryItem(invalid, QStringLiteral("t"), QStringLiteral("1.0")), invalid);
}
