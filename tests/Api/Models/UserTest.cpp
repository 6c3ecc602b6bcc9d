// Users from actor maps, and their stored JSON form.
#include "Api/Models/User.h"

#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Util/DecodingError.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

// For a "User" typename the conversion keeps the email and the avatar URL. The null mentionHtml
// becomes an absent value.
TEST(UserTest, TakesEmailAndMentionOnlyFromRealUsers)
{
    const User user = User::fromFragment(checkedFragment<graphql::UserFragment>(R"({
        "__typename": "User", "id": "VXNlcjox", "displayName": "Ann Example",
        "avatarUrl": "https://cdn.tarnvik.example/avatars/ann.png", "email": "ann@acme.example",
        "mentionHtml": null})"));
    EXPECT_EQ(user,
        (User {QStringLiteral("VXNlcjox"), QStringLiteral("Ann Example"), QStringLiteral("ann@acme.example"),
            QUrl(QStringLiteral("https://cdn.tarnvik.example/avatars/ann.png")), std::nullopt}));
    // The remote object id is the user's id, unchanged.
    EXPECT_EQ(user.remoteObjectId(), QStringLiteral("VXNlcjox"));

    // A map of an unknown actor that happens to carry the keys of a user keeps them out.
    const User unknown = User::fromFragment(uncheckedFragment<graphql::UserFragment>(jsonObject(R"({
        "__typename": "UnknownUser", "id": "VW5rbm93bjox", "displayName": "Former member",
        "avatarUrl": "not a url", "email": "old@acme.example", "mentionHtml": "<a>@old</a>"})")));
    EXPECT_EQ(unknown,
        (User {QStringLiteral("VW5rbm93bjox"), QStringLiteral("Former member"), std::nullopt, std::nullopt,
            std::nullopt}));
}

// Only displayName is left out here, so the error must name the model and that field, joined by a
// dot.
TEST(UserTest, FailsWithTheModelAndFieldWhenARequiredFieldIsMissing)
{
    const ConversionError error = conversionFailure([] {
        return User::fromFragment(uncheckedFragment<graphql::UserFragment>(
            jsonObject(R"({"__typename": "User", "id": "u1", "avatarUrl": null})")));
    });
    EXPECT_EQ(error.kind(), ConversionErrorKind::missingField);
    EXPECT_EQ(error.path(), QStringLiteral("User.displayName"));
}

// The stored form writes the display name under "name" and leaves out absent optionals instead of
// writing nulls.
TEST(UserTest, StoresOnlyThePresentFieldsAndReadsThemBack)
{
    const User bare {QStringLiteral("u1"), QStringLiteral("Ann"), std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(bare.toJson(), jsonObject(R"({"id": "u1", "name": "Ann"})"));
    EXPECT_EQ(User::fromJson(bare.toJson()), bare);

    const User full {QStringLiteral("u1"), QStringLiteral("Ann"), QStringLiteral("ann@acme.example"),
        QUrl(QStringLiteral("https://cdn.tarnvik.example/a.png?s=256")), QStringLiteral("<a>@ann</a>")};
    EXPECT_EQ(full.toJson(), jsonObject(R"({"id": "u1", "name": "Ann", "email": "ann@acme.example",
            "avatarUrl": "https://cdn.tarnvik.example/a.png?s=256", "mentionHtml": "<a>@ann</a>"})"));
    EXPECT_EQ(User::fromJson(full.toJson()), full);
    // Explicit nulls read back like missing keys, so this object decodes equal to the bare user.
    EXPECT_EQ(
        User::fromJson(jsonObject(R"({"id": "u1", "name": "Ann", "email": null, "avatarUrl": null})")), bare);
    // A missing name, or an avatarUrl that does not parse as a URL, makes decoding throw. The
    // fragment conversion above instead drops an unreadable avatar.
    EXPECT_THROW(User::fromJson(jsonObject(R"({"id": "u1"})")), util::DecodingError);
    EXPECT_THROW(User::fromJson(jsonObject(R"({"id": "u1", "name": "Ann", "avatarUrl": "a b"})")),
        util::DecodingError);
}

// Equality and the hash both cover every field, including the name.
TEST(UserTest, ComparesAndHashesEveryField)
{
    const User ann {QStringLiteral("u1"), QStringLiteral("Ann"), std::nullopt, std::nullopt, std::nullopt};
    User renamed = ann;
    renamed.name = QStringLiteral("Anna");
    EXPECT_NE(ann, renamed);
    User withEmptyMention = ann;
    withEmptyMention.mentionHtml = QString();
    // A mention set to an empty string differs from an absent mention, in equality and in the
    // hash.
    EXPECT_NE(ann, withEmptyMention);
    EXPECT_NE(qHash(ann), qHash(withEmptyMention));
    // A copy hashes the same as the original under the same seed.
    EXPECT_EQ(qHash(ann, 3), qHash(User(ann), 3));
}
