/*
 * Checks Hash's MD5 and SHA-256 helpers against the standard digests, printed as hex, base64 and
 * URL-safe base64. Each table row pairs a small function that digests one fixed input with an
 * encoding and the expected text, and the parameterised test only calls that function. A separate
 * loop checks the length and alphabet of URL-safe SHA-256 over several texts.
 */
#include "Api/Digest/Hash.h"

#include <gtest/gtest.h>

using tarnvik::api::Hash;
using Encoding = tarnvik::api::Hash::Encoding;

namespace {

// digest is a plain function pointer, so MD5 of bytes and SHA-256 of a QString can share one
// table; name becomes the gtest case name.
struct HashCase {
    const char* name;
    QString (*digest)(Encoding);
    Encoding encoding;
    QString expected;
};

QString md5OfEmpty(Encoding encoding)
{
    // An empty byte array, the digest of no input at all.
    return Hash::md5({}, encoding);
}

QString md5OfA(Encoding encoding)
{
    return Hash::md5("a", encoding);
}

QString sha256OfAbc(Encoding encoding)
{
    return Hash::sha256(QStringLiteral("abc"), encoding);
}

// Texts are digested through their UTF-8 bytes.
QString md5OfAccentedText(Encoding encoding)
{
    return Hash::md5(QStringLiteral("\u00e9").toUtf8(), encoding);
}

// The standard digests (RFC 1321, FIPS 180-4) in each printing.
const HashCase hashCases[] = {
    {"md5EmptyHex", md5OfEmpty, Encoding::hex, "d41d8cd98f00b204e9800998ecf8427e"},
    {"md5EmptyBase64", md5OfEmpty, Encoding::base64, "1B2M2Y8AsgTpgAmY7PhCfg=="},
    {"md5EmptyUrlSafe", md5OfEmpty, Encoding::base64UrlSafe, "1B2M2Y8AsgTpgAmY7PhCfg"},
    // A first byte below 16 keeps its leading zero.
    {"md5LeadingZeroHex", md5OfA, Encoding::hex, "0cc175b9c0f1b6a831c399e269772661"},
    {"md5Utf8Base64", md5OfAccentedText, Encoding::base64, "Zt3Nl8/eq7L2+4qZm0vHbw=="},
    {"md5Utf8UrlSafe", md5OfAccentedText, Encoding::base64UrlSafe, "Zt3Nl8_eq7L2-4qZm0vHbw"},
    {"sha256Hex", sha256OfAbc, Encoding::hex,
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"sha256Base64", sha256OfAbc, Encoding::base64, "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
    {"sha256UrlSafe", sha256OfAbc, Encoding::base64UrlSafe, "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0"},
};

class HashTest : public ::testing::TestWithParam<HashCase> { };

} // namespace

TEST_P(HashTest, PrintsTheStandardDigestInTheEncoding)
{
    EXPECT_EQ(GetParam().digest(GetParam().encoding), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Digests, HashTest, ::testing::ValuesIn(hashCases),
    [](const ::testing::TestParamInfo<HashCase>& info) { return std::string(info.param.name); });

// A SHA-256 digest is 32 bytes, which base64 prints as 44 characters ending in one "="; the
// URL-safe form drops that padding to leave 43, and swaps "+" and "/" for URL-safe characters. The
// texts include an empty one, characters outside the BMP and 1000 characters.
TEST(HashTest, UrlSafeSha256OfAnyTextHas43CharactersOfTheUrlSafeAlphabet)
{
    for (const QString& text :
        {QString(), QStringLiteral("abc"), QStringLiteral("\u00e9\u4e2d\U0001F600"), QString(1000, u'x')}) {
        const QString encoded = Hash::sha256(text, Encoding::base64UrlSafe);
        EXPECT_EQ(encoded.size(), 43) << qPrintable(text);
        EXPECT_FALSE(encoded.contains(u'=') || encoded.contains(u'+') || encoded.contains(u'/'))
            << qPrintable(encoded);
    }
}
