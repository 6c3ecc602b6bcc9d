// Objects whose kind the answer tells: looked up by identifier or address, or a notification's target.
#include "Api/Models/ObjectContainer.h"

#include "Api/GraphQL/Fragments/NotificationItemFragment.h"
#include "Api/GraphQL/Fragments/ObjectFragment.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Checks how ObjectContainer::fromFragment fills its optional members from a fetched object
// fragment and from a notification target fragment, and what it logs for kinds it does not
// support. The helpers here shape the fixtures: a video with or without a series, a comment or
// highlight placed on such a video, and a tag. membersOf reduces a container to a string with one
// letter per member set, so expectMembers compares each row in one check. A log capture asserts
// that supported kinds log nothing. The last test shows that equality and hashing look inside the
// members.
QJsonObject videoWithSeriesJson(bool inSeries)
{
    // Setting or nulling the series field decides whether the container also gains a series
    // member.
    QJsonObject video = listedVideoJson();
    video.insert(
        QStringLiteral("series"), inSeries ? QJsonValue(seriesJson()) : QJsonValue(QJsonValue::Null));
    return video;
}

// A comment or highlight as an object: its own fields and the video it is on.
QJsonObject onVideo(QJsonObject annotation, bool inSeries)
{
    annotation.insert(QStringLiteral("video"), videoWithSeriesJson(inSeries));
    return annotation;
}

QJsonObject tagJson()
{
    return jsonObject(
        R"({"__typename": "Tag", "id": "VGFnOjE=", "name": "roadmap", "taggableHtml": "<b>#roadmap</b>",
        "publicTaggings": {"__typename": "TaggingConnection", "totalCount": 3}, "viewerIsSubscribed": true})");
}

// The same map can go through either fragment. fetched uses the lookup fragment and target the
// notification item fragment, and the two accept different kinds: a tagging converts only as a
// target.
ObjectContainer fetched(const QJsonObject& object)
{
    return ObjectContainer::fromFragment(checkedFragment<graphql::ObjectFragment>(object));
}

ObjectContainer target(const QJsonObject& object)
{
    return ObjectContainer::fromFragment(checkedFragment<graphql::NotificationItemFragment>(object));
}

// Which members are set, as letters: v(ideo) c(ollection item) u(ser) t(ag) g (tagging) s(eries)
// m (comment) h(ighlight).
QString membersOf(const ObjectContainer& container)
{
    QString members;
    // Letters come out in this array's fixed order, not in the order the conversion sets members,
    // so a comment on a video in a series always reads vsm.
    const std::pair<bool, char16_t> flags[] = {
        {container.video.has_value(), u'v'},
        {container.collectionItem.has_value(), u'c'},
        {container.user.has_value(), u'u'},
        {container.tag.has_value(), u't'},
        {container.tagging.has_value(), u'g'},
        {container.series.has_value(), u's'},
        {container.comment.has_value(), u'm'},
        {container.highlight.has_value(), u'h'},
    };
    for (const auto& [set, letter] : flags) {
        if (set)
            members += letter;
    }
    return members;
}

struct MemberRow {
    const char* name;
    QJsonObject object;
    const char* members;
};

// Converts each row's object and compares the members set, with no log line written.
void expectMembers(std::initializer_list<MemberRow> rows, ObjectContainer (*convert)(const QJsonObject&))
{
    for (const MemberRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh capture per row ties any log line to the row that wrote it, and supported kinds
        // must write none.
        tarnvik::testing::ScopedLogCapture capture;
        EXPECT_EQ(membersOf(convert(row.object)), QString::fromLatin1(row.members));
        EXPECT_TRUE(capture.texts().isEmpty());
    }
}

} // namespace

TEST(ObjectContainerTest, FillsTheMembersOfAFetchedObjectsKind)
{
    // A comment or highlight fills its own member and the video it is on, plus that video's series
    // when it has one.
    expectMembers(
        {
            {"video", videoWithSeriesJson(false), "v"},
            {"video in a series", videoWithSeriesJson(true), "vs"},
            {"collection", collectionItemJson(), "c"},
            {"user", userJson(), "u"},
            {"comment", onVideo(commentThreadJson(), false), "vm"},
            {"comment on a video in a series", onVideo(commentThreadJson(), true), "vsm"},
            {"highlight on a video in a series", onVideo(highlightJson(), true), "vsh"},
            {"tag", tagJson(), "t"},
            {"series", seriesJson(), "s"},
        },
        &fetched);
    // The series member is taken from the video's series, here the first recorded series.
    const ObjectContainer inSeries = fetched(videoWithSeriesJson(true));
    EXPECT_EQ(inSeries.series->id, QStringLiteral("S1"));
    EXPECT_EQ(fetched(onVideo(commentThreadJson(), false)).video->id, QStringLiteral("V7"));
}

TEST(ObjectContainerTest, LogsAnObjectOfAnotherKindByTypeAndIdentifierOnly)
{
    for (const char* typeName : {"Tagging", "Group", "Chapter"}) {
        SCOPED_TRACE(typeName);
        tarnvik::testing::ScopedLogCapture capture;
        // A map the checker did not trim: whatever else it carries stays out of the log.
        QJsonObject object = userJson();
        // The user's fields stay under another type name, so the conversion meets an unsupported
        // kind while the map still carries the user's e-mail address.
        object.insert(QStringLiteral("__typename"), QString::fromLatin1(typeName));
        const ObjectContainer container =
            ObjectContainer::fromFragment(uncheckedFragment<graphql::ObjectFragment>(object));
        EXPECT_EQ(container, ObjectContainer());
        // The log line shows only the fragment name, type name and identifier.
        EXPECT_EQ(capture.texts(),
            QStringList {
                QStringLiteral("[ObjectContainer] *** Error: No supported object types found in data: "
                               "ObjectFragment(__typename: \"%1\", id: \"VXNlcjox\")!")
                    .arg(QLatin1StringView(typeName))});
        // Nothing else from the map, the e-mail address included, reaches the log.
        EXPECT_FALSE(capture.texts().join(u' ').contains(QStringLiteral("ann@acme.example")));
    }

    tarnvik::testing::ScopedLogCapture capture;
    // No fragment at all gives an empty container and a log line of its own.
    EXPECT_EQ(ObjectContainer::fromFragment(std::nullopt), ObjectContainer());
    EXPECT_EQ(capture.texts(),
        QStringList {QStringLiteral("[ObjectContainer] *** Error: No object fragment provided!")});
}

TEST(ObjectContainerTest, FillsTheMembersOfANotificationsTarget)
{
    expectMembers(
        {
            {"video", videoWithSeriesJson(false), "v"},
            {"video in a series", videoWithSeriesJson(true), "vs"},
            {"collection", collectionItemJson(), "c"},
            {"comment", onVideo(commentThreadJson(), true), "vsm"},
            {"tagging", taggingJson(QJsonValue::Null), "g"},
            {"series", seriesJson(), "s"},
        },
        &target);

    tarnvik::testing::ScopedLogCapture capture;
    // This target carries no identifier, so its log line shows only the type name.
    EXPECT_EQ(target(jsonObject(R"({"__typename": "ZoomVideo"})")), ObjectContainer());
    EXPECT_EQ(capture.texts(),
        QStringList {QStringLiteral("[ObjectContainer] *** Error: No supported object types found in data: "
                                    "NotificationItemFragment(__typename: \"ZoomVideo\")!")});
}

TEST(ObjectContainerTest, ComparesEveryMember)
{
    EXPECT_EQ(fetched(videoWithSeriesJson(true)), fetched(videoWithSeriesJson(true)));
    // Equal containers hash equally under the same seed.
    EXPECT_EQ(qHash(fetched(videoWithSeriesJson(true)), 8), qHash(fetched(videoWithSeriesJson(true)), 8));
    ObjectContainer otherSeries = fetched(videoWithSeriesJson(true));
    otherSeries.series->name = QStringLiteral("Renamed");
    // Changing a field inside the series member makes the containers differ.
    EXPECT_NE(otherSeries, fetched(videoWithSeriesJson(true)));
    ObjectContainer changed = fetched(videoWithSeriesJson(false));
    changed.series = otherSeries.series;
    // Giving a series-less video the renamed series yields an equal container, so the video member
    // compares the same whether or not its JSON carried a series.
    EXPECT_EQ(changed, otherSeries);
}
