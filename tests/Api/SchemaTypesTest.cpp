/*
 * Checks the generated schema enums and the QueueOrder input object. Each enum lists its declared
 * cases in order and decodes a raw text either into a known case or into unknown_, which keeps the
 * text as sent. Values compare and hash by case and text, and texts that are canonically
 * equivalent in Unicode count as one text. QueueOrder is read and written through its input map,
 * whose entries hold the enums' raw texts. A map set by hand that lacks an entry or holds the
 * wrong kind makes the getters throw a GraphQLError.
 */
#include "Api/GraphQL/Schema/SchemaTypes.h"

#include "Api/GraphQL/GraphQLError.h"
#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api::graphql;

// The counts pin the number of declared cases in each enum. The unknown_ holder for unrecognised
// texts is not counted: DevicePlatform lists exactly its three platforms.
TEST(SchemaEnumTest, KnowsItsCasesInDeclarationOrder)
{
    EXPECT_EQ(DevicePlatform::allCases().size(), 3);
    EXPECT_EQ(VideoStatsEvent::allCases().size(), 4);
    EXPECT_EQ(VideoVisibility::allCases().size(), 4);
    EXPECT_EQ(NotificationState::allCases().size(), 2);
    EXPECT_EQ(QueueOrderField::allCases().size(), 1);
    EXPECT_EQ(OrderDirection::allCases().size(), 2);
    EXPECT_EQ(Search::allCases().size(), 5);
    // ASSERT instead of EXPECT because front() and back() below would misbehave on a shorter or
    // empty list.
    ASSERT_EQ(NotificationReason::allCases().size(), 21);
    EXPECT_EQ(NotificationReason::allCases().front(), NotificationReason::unknown);
    EXPECT_EQ(NotificationReason::allCases().back(), NotificationReason::seriesContributor);
    EXPECT_EQ(DevicePlatform::allCases(),
        (QList<DevicePlatform> {DevicePlatform::ios, DevicePlatform::iosSandbox, DevicePlatform::android}));
}

TEST(SchemaEnumTest, DecodesEveryTextAndGivesUnknownTextsBackUnchanged)
{
    struct Case {
        const char* text;
        bool known;
    };
    // Only the exact upper-case raw text is known. Another case, an empty text, a leading or
    // trailing space, an undeclared platform and a look-alike letter all decode to unknown_.
    const Case cases[] = {
        {"IOS_SANDBOX", true}, {"ios", false}, {"", false}, {" IOS", false}, {"IOS ", false},
        {"WATCH_OS", false}, {"\xef\xbc\xa9OS", false}, // a full-width I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const DevicePlatform platform = DevicePlatform::fromRawValue(text);
        EXPECT_EQ(platform.knownCase() != DevicePlatform::unknown_, c.known);
        // Known or not, rawValue returns the decoded text unchanged.
        EXPECT_EQ(platform.rawValue(), text);
    }
    EXPECT_EQ(DevicePlatform::fromRawValue(QStringLiteral("IOS_SANDBOX")), DevicePlatform::iosSandbox);
    EXPECT_EQ(VideoVisibility::fromRawValue(QStringLiteral("PRIVATE")), VideoVisibility::private_);
    EXPECT_EQ(VideoVisibility(VideoVisibility::onChannel).rawValue(), QStringLiteral("ON_CHANNEL"));
}

TEST(SchemaEnumTest, DecodesARawTextWrittenInAnotherCanonicalComposition)
{
    // U+212A KELVIN SIGN is canonically the letter K: the text is the raw text LIKE.
    const NotificationReason reason = NotificationReason::fromRawValue(QStringLiteral("LI\u212AE"));
    EXPECT_EQ(reason, NotificationReason::like);
    // After a canonical match, rawValue gives the schema's own spelling, not the composed text it
    // was decoded from.
    EXPECT_EQ(reason.rawValue(), QStringLiteral("LIKE"));
    // Compatibility forms are other texts: a full-width K stays unknown and is kept as sent.
    const NotificationReason fullWidth = NotificationReason::fromRawValue(QStringLiteral("LI\uFF2BE"));
    EXPECT_EQ(fullWidth.knownCase(), NotificationReason::unknown_);
    EXPECT_EQ(fullWidth.rawValue(), QStringLiteral("LI\uFF2BE"));
}

TEST(SchemaEnumTest, KeepsTheSchemasUnknownApartFromAnUnknownText)
{
    // The schema declares its own UNKNOWN reason. That text decodes to this known case, which
    // stays distinct from unknown_, the holder for texts no case matches.
    const NotificationReason reason = NotificationReason::fromRawValue(QStringLiteral("UNKNOWN"));
    EXPECT_EQ(reason, NotificationReason::unknown);
    EXPECT_NE(reason.knownCase(), NotificationReason::unknown_);
    EXPECT_EQ(
        NotificationReason::fromRawValue(QStringLiteral("ALIEN")).knownCase(), NotificationReason::unknown_);
}

TEST(SchemaEnumTest, ComparesAndHashesByCaseAndText)
{
    const DevicePlatform known = DevicePlatform::ios;
    // unknownValue wraps a text that a known case owns. It must still differ from ios, yet both
    // may hash alike, since equal hashes do not require equal values.
    const DevicePlatform unknownCarryingKnownText = DevicePlatform::unknownValue(QStringLiteral("IOS"));
    EXPECT_NE(known, unknownCarryingKnownText);
    EXPECT_EQ(qHash(known), qHash(unknownCarryingKnownText));

    EXPECT_EQ(DevicePlatform::fromRawValue(QStringLiteral("tvOS")),
        DevicePlatform::fromRawValue(QStringLiteral("tvOS")));
    EXPECT_NE(DevicePlatform::fromRawValue(QStringLiteral("tvOS")),
        DevicePlatform::fromRawValue(QStringLiteral("TVOS")));
    EXPECT_NE(DevicePlatform(DevicePlatform::ios), DevicePlatform(DevicePlatform::android));

    // Texts that differ only in their Unicode composition are one text: equal, and hashed alike.
    const DevicePlatform composed = DevicePlatform::fromRawValue(QString::fromUtf8("caf\xc3\xa9"));
    const DevicePlatform decomposed = DevicePlatform::fromRawValue(QString::fromUtf8("cafe\xcc\x81"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed, 7), qHash(decomposed, 7));
    // Normalisation is used only to compare and hash: the value keeps the decomposed text it was
    // given.
    EXPECT_EQ(decomposed.rawValue(), QString::fromUtf8("cafe\xcc\x81"));
}

TEST(QueueOrderTest, TravelsAsAnObjectOfRawTexts)
{
    // The input map carries each enum as its raw text, keyed field and direction.
    QueueOrder order(QueueOrderField::createdAt, OrderDirection::desc);
    EXPECT_EQ(order.inputMap(), apitest::jsonObject(R"({"field": "CREATED_AT", "direction": "DESC"})"));
    EXPECT_EQ(order.field(), QueueOrderField::createdAt);
    EXPECT_EQ(order.direction(), OrderDirection::desc);

    order.setDirection(OrderDirection::asc);
    EXPECT_EQ(order.inputMap(), apitest::jsonObject(R"({"field": "CREATED_AT", "direction": "ASC"})"));

    // A field decoded from an undeclared text travels in the map exactly as written.
    order.setField(QueueOrderField::fromRawValue(QStringLiteral("UPDATED_AT")));
    EXPECT_EQ(order.inputMap(), apitest::jsonObject(R"({"field": "UPDATED_AT", "direction": "ASC"})"));
    EXPECT_EQ(order.field().rawValue(), QStringLiteral("UPDATED_AT"));
}

TEST(QueueOrderTest, ReportsAMapBrokenByHand)
{
    QueueOrder order(QueueOrderField::createdAt, OrderDirection::desc);
    // Here field is absent and direction holds a number. Reading field reports missingField with
    // the key as path; direction throws because a number is no enum text.
    order.setInputMap(apitest::jsonObject(R"({"direction": 3})"));
    try {
        (void)order.field();
        ADD_FAILURE() << "a missing entry must throw";
    } catch (const api::GraphQLError& error) {
        EXPECT_EQ(error.kind(), api::GraphQLErrorKind::missingField);
        EXPECT_EQ(error.path(), QStringLiteral("field"));
    }
    EXPECT_THROW((void)order.direction(), api::GraphQLError);
}
