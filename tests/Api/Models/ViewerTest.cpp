// The signed-in viewer and its channel: from the Viewer query, and in the session archive.
#include "Api/GraphQL/Fragments/ViewerFragment.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"
#include "Api/Models/ViewerChannel.h"
#include "Util/DecodingError.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Expected viewer for the recorded Viewer answer. The round-trip and decoding tests below also
// start from it.
const Viewer ann {QStringLiteral("VXNlcjox"), QStringLiteral("a-7f3e"), QStringLiteral("Ann Example"),
    QStringLiteral("ann@acme.example"),
    QUrl(QStringLiteral("https://cdn.tarnvik.example/avatars/ann-256.png")), true};

} // namespace

// One Viewer query answer gives both the viewer and their channel. The channel's missing
// description becomes an absent value.
TEST(ViewerTest, SignInReadsTheViewerAndTheChannel)
{
    const ViewerChannel signedIn = ViewerChannel::fromData(
        checkedData(graphql::ViewerQuery(), responseData(QStringLiteral("Viewer.json"))));
    EXPECT_EQ(signedIn.viewer, ann);
    EXPECT_EQ(signedIn.channel.identifier, QStringLiteral("4711"));
    EXPECT_EQ(signedIn.channel.name, QStringLiteral("Acme"));
    EXPECT_EQ(signedIn.channel.subdomain, QStringLiteral("acme"));
    EXPECT_EQ(signedIn.channel.desc, std::nullopt);
    EXPECT_EQ(signedIn.channel.mobileCapabilities,
        (QStringList {QStringLiteral("upload"), QStringLiteral("comments")}));
}

// canUploadVideos defaults to true when it is null and is false only when the service sends false.
TEST(ViewerTest, AllowsUploadingUnlessTheServiceSaysOtherwise)
{
    struct Row {
        const char* canUploadVideos;
        bool expected;
    };
    for (const Row& row : {Row {"null", true}, Row {"true", true}, Row {"false", false}}) {
        SCOPED_TRACE(row.canUploadVideos);
        const Viewer viewer = Viewer::fromFragment(checkedFragment<graphql::ViewerFragment>(
            jsonObject(QStringLiteral(R"({"__typename": "User", "id": "u1", "analyticsId": "a1",
                "displayName": "Ann", "email": "ann@acme.example", "avatarUrl": "not a url",
                "canUploadVideos": %1})")
                           .arg(QLatin1StringView(row.canUploadVideos))
                           .toUtf8())));
        EXPECT_EQ(viewer.canUploadVideos, row.expected);
        // An avatarUrl that is not a URL is dropped rather than failing the conversion.
        EXPECT_EQ(viewer.avatarUrl, std::nullopt);
    }
}

// As a user, the viewer keeps its id, name, email and avatar, with no mention.
TEST(ViewerTest, IsSeenAsAUserWithEmailAndWithoutMention)
{
    const User user = ann.asUser();
    EXPECT_EQ(user, (User {ann.id, ann.name, ann.email, ann.avatarUrl, std::nullopt}));
    Viewer other = ann;
    other.analyticsId = QStringLiteral("a-other");
    other.canUploadVideos = false;
    // The analytics id and the upload flag take part in viewer equality, but asUser drops them, so
    // both viewers give the same user.
    EXPECT_NE(other, ann);
    EXPECT_EQ(other.asUser(), user);
}

// The session archive stores every field under its own key, with the display name as "name".
TEST(ViewerTest, RoundTripsThroughTheSessionArchive)
{
    EXPECT_EQ(ann.toJson(), jsonObject(R"({"id": "VXNlcjox", "analyticsId": "a-7f3e", "name": "Ann Example",
        "email": "ann@acme.example", "avatarUrl": "https://cdn.tarnvik.example/avatars/ann-256.png",
        "canUploadVideos": true})"));
    EXPECT_EQ(Viewer::fromJson(ann.toJson()), ann);

    Viewer withoutAvatar = ann;
    withoutAvatar.avatarUrl.reset();
    withoutAvatar.canUploadVideos = false;
    // An absent avatar is left out of the stored object, not written as null.
    EXPECT_FALSE(withoutAvatar.toJson().contains(u"avatarUrl"));
    EXPECT_EQ(Viewer::fromJson(withoutAvatar.toJson()), withoutAvatar);
}

// A row without an expected flag must fail to decode. The other rows must decode to ann's id with
// the given flag. Missing or null canUploadVideos means true, and a null avatar is accepted.
// Missing analyticsId or email, or a value of the wrong type, fails.
TEST(ViewerTest, DecodesTheStoredFormWithItsDefaults)
{
    const QJsonObject stored = ann.toJson();
    struct Row {
        const char* name;
        QJsonObject object;
        std::optional<bool> canUploadVideos; // none: decoding fails
    };
    const Row rows[] = {
        {"without canUploadVideos", edited(stored, u"canUploadVideos", QJsonValue::Undefined), true},
        {"canUploadVideos null", edited(stored, u"canUploadVideos", QJsonValue::Null), true},
        {"canUploadVideos false", edited(stored, u"canUploadVideos", false), false},
        {"avatarUrl null", edited(stored, u"avatarUrl", QJsonValue::Null), true},
        {"without analyticsId", edited(stored, u"analyticsId", QJsonValue::Undefined), std::nullopt},
        {"without email", edited(stored, u"email", QJsonValue::Undefined), std::nullopt},
        {"id a number", edited(stored, u"id", 7), std::nullopt},
        {"avatarUrl no URL", edited(stored, u"avatarUrl", QStringLiteral("a b")), std::nullopt},
        {"canUploadVideos a text", edited(stored, u"canUploadVideos", QStringLiteral("yes")), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.canUploadVideos) {
            // The second argument is the root of the coding path that a decoding error reports.
            EXPECT_THROW(Viewer::fromJson(row.object, QStringLiteral("viewer")), util::DecodingError);
            continue;
        }
        const Viewer viewer = Viewer::fromJson(row.object);
        EXPECT_EQ(viewer.canUploadVideos, *row.canUploadVideos);
        EXPECT_EQ(viewer.id, ann.id);
    }
    try {
        (void)Viewer::fromJson(
            edited(stored, u"analyticsId", QJsonValue::Undefined), QStringLiteral("viewer"));
    } catch (const util::DecodingError& error) {
        // The reported path joins that root and the failing key with a dot.
        EXPECT_EQ(error.codingPath(), QStringLiteral("viewer.analyticsId"));
    }
}
