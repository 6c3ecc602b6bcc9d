// The session's channel: from the Viewer query, its capabilities, and its stored JSON form.
#include "Api/Models/Channel.h"

#include "Util/DecodingError.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Starts from the Viewer fixture, replaces channel.mobileCapabilities with the given value, checks
// the data against the Viewer query and returns its channel.
graphql::ViewerQuery::Data::Channel channelData(const QJsonValue& capabilities)
{
    QJsonObject data = responseData(QStringLiteral("Viewer.json")).toObject();
    data = edited(data, u"channel.mobileCapabilities", capabilities);
    return checkedData(graphql::ViewerQuery(), data).channel();
}

} // namespace

// Capabilities are kept as raw text. Null entries and a null list are dropped, but unknown or
// differently cased names are kept.
TEST(ChannelTest, KeepsEveryCapabilityTextButNulls)
{
    struct Row {
        const char* capabilities;
        QStringList expected;
    };
    const Row rows[] = {
        {"null", {}},
        {"[null, null]", {}},
        {R"(["series", "Series", "holograms"])",
            {QStringLiteral("series"), QStringLiteral("Series"), QStringLiteral("holograms")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.capabilities);
        // QJsonDocument holds only arrays or objects, so the row's text, even a bare null, is
        // wrapped in an array and element 0 is taken.
        const QJsonValue capabilities =
            QJsonDocument::fromJson(QByteArray("[") + row.capabilities + "]").array().at(0);
        EXPECT_EQ(Channel::fromData(channelData(capabilities)).mobileCapabilities, row.expected);
    }
}

// Raw values map to Capability only on an exact, case-sensitive match, and rawValue gives back the
// snake_case text.
TEST(ChannelTest, HasACapabilityOnlyUnderItsExactRawText)
{
    EXPECT_EQ(capabilityFromRawValue(u"mobile_downloads"), Capability::mobileDownloads);
    EXPECT_EQ(capabilityFromRawValue(u"Series"), std::nullopt);
    EXPECT_EQ(rawValue(Capability::linkOnlyDefault), QStringLiteral("link_only_default"));

    // The fields are identifier, name, subdomain, optional description and raw capability texts. A
    // stored "Series" does not match the series capability, so hasCapability sees only
    // "link_only_default".
    Channel channel {QStringLiteral("1"), QStringLiteral("Acme"), QStringLiteral("acme"), std::nullopt,
        {QStringLiteral("Series"), QStringLiteral("link_only_default")}};
    EXPECT_FALSE(channel.hasCapability(Capability::series));
    EXPECT_TRUE(channel.hasCapability(Capability::linkOnlyDefault));
}

TEST(ChannelTest, RoundTripsThroughTheSessionArchive)
{
    const Channel bare {
        QStringLiteral("4711"), QStringLiteral("Acme"), QStringLiteral("acme"), std::nullopt, {}};
    // Without a description the desc key is left out, but mobileCapabilities is always written,
    // even as an empty array.
    EXPECT_EQ(bare.toJson(),
        jsonObject(
            R"({"identifier": "4711", "name": "Acme", "subdomain": "acme", "mobileCapabilities": []})"));

    const Channel full {QStringLiteral("4711"), QStringLiteral("Acme"), QStringLiteral("acme"),
        QStringLiteral("Our videos"), {QStringLiteral("series")}};
    const QJsonObject stored = full.toJson();
    EXPECT_EQ(stored,
        jsonObject(R"({"identifier": "4711", "name": "Acme", "subdomain": "acme", "desc": "Our videos",
            "mobileCapabilities": ["series"]})"));
    // Decoding the stored form and encoding it again must give the same object.
    EXPECT_EQ(Channel::fromJson(stored).toJson(), stored);
}

// The rows take a full stored channel and remove or retype one field at a time.
TEST(ChannelTest, DecodesTheStoredFormWithItsDefaults)
{
    const QJsonObject stored = jsonObject(R"({"identifier": "4711", "name": "Acme", "subdomain": "acme",
        "desc": "Our videos", "mobileCapabilities": ["series"]})");
    struct Row {
        const char* name;
        QJsonObject object;
        const char* expected; // the channel's JSON form after decoding, or nullptr when decoding fails
    };
    // A missing or null identifier falls back to the subdomain, here "acme". Missing capabilities
    // become an empty list and a missing description stays absent. Missing name or subdomain, or
    // values of the wrong JSON type, make decoding throw.
    const Row rows[] = {
        {"without identifier", edited(stored, u"identifier", QJsonValue::Undefined),
            R"({"identifier": "acme", "name": "Acme", "subdomain": "acme", "desc": "Our videos",
                "mobileCapabilities": ["series"]})"},
        {"identifier null", edited(stored, u"identifier", QJsonValue::Null),
            R"({"identifier": "acme", "name": "Acme", "subdomain": "acme", "desc": "Our videos",
                "mobileCapabilities": ["series"]})"},
        {"without capabilities or description",
            edited(
                edited(stored, u"mobileCapabilities", QJsonValue::Undefined), u"desc", QJsonValue::Undefined),
            R"({"identifier": "4711", "name": "Acme", "subdomain": "acme", "mobileCapabilities": []})"},
        {"without name", edited(stored, u"name", QJsonValue::Undefined), nullptr},
        {"without subdomain", edited(stored, u"subdomain", QJsonValue::Undefined), nullptr},
        {"description a number", edited(stored, u"desc", 3), nullptr},
        {"a capability that is no text", edited(stored, u"mobileCapabilities[0]", true), nullptr},
        {"capabilities an object", edited(stored, u"mobileCapabilities", QJsonObject()), nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A null expected value marks a row that must throw DecodingError; any other row is
        // compared in its re-encoded form.
        if (!row.expected)
            EXPECT_THROW(Channel::fromJson(row.object), util::DecodingError);
        else
            EXPECT_EQ(Channel::fromJson(row.object).toJson(), jsonObject(row.expected));
    }
}
