// Transcripts and chat transcripts from the video page, and their timeline values.
#include "Api/Models/Transcript.h"

#include "Api/GraphQL/Fragments/VideoNode.h"
#include "Api/GraphQL/Fragments/ZoomChatTranscriptFragment.h"
#include "Api/Models/ZoomChatTranscript.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

using SectionData = graphql::VideoNode::Transcript::Section;

// Converts one section from its JSON text through the generated section type.
Transcript::Section sectionOf(const char* json)
{
    return Transcript::Section::fromData(checkedFragment<SectionData>(json));
}

// A valid section holding one cue over the same range, with no speaker.
Transcript::Section plainSection(qint64 start, qint64 end, QString text = QStringLiteral("a"))
{
    return Transcript::Section {{start, end}, {{{start, end}, std::nullopt, std::move(text)}}};
}

} // namespace

TEST(TranscriptTest, RepairsASectionThatEndsBeforeItStartsAndLogsIt)
{
    struct Row {
        const char* json;
        TimeRange expected;
        const char* logged; // nullptr: nothing logged
    };
    // A section whose end precedes its start gets a new end and one logged error. Without cues the
    // end becomes the start plus one, so 5000 gives 5001. With cues it becomes 4500, the second
    // cue's end, which is still before 5000 and stays that way. At the top of the qint64 range the
    // end simply equals the start. A zero-length section is kept as it is and nothing is logged.
    const Row rows[] = {
        {R"({"__typename": "TranscriptSection", "startTime": 5000, "endTime": 3000, "cues": null})",
            {5000, 5001},
            "[TranscriptSection] *** Error: section has invalid time range: 5000 \u2014 3000, applying fixed "
            "end time of 5001"},
        {R"({"__typename": "TranscriptSection", "startTime": 5000, "endTime": 3000, "cues": [
            {"__typename": "TranscriptCue", "startTime": 5000, "endTime": 4000, "text": "a", "speakerName": null},
            {"__typename": "TranscriptCue", "startTime": 4200, "endTime": 4500, "text": "b", "speakerName": null}]})",
            {5000, 4500}, // still invalid, and not tested again
            "[TranscriptSection] *** Error: section has invalid time range: 5000 \u2014 3000, applying fixed "
            "end time of 4500"},
        {R"({"__typename": "TranscriptSection", "startTime": 5000, "endTime": 5000, "cues": []})",
            {5000, 5000}, nullptr},
        {R"({"__typename": "TranscriptSection", "startTime": 9223372036854775807, "endTime": 0, "cues": null})",
            {9223372036854775807, 9223372036854775807},
            "[TranscriptSection] *** Error: section has invalid time range: "
            "9223372036854775807 \u2014 0, applying fixed end time of "
            "9223372036854775807"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // The capture collects the log lines written while it lives, so each row sees only its own
        // lines.
        tarnvik::testing::ScopedLogCapture capture;
        EXPECT_EQ(sectionOf(row.json).timeRange, row.expected);
        EXPECT_EQ(capture.texts(), row.logged ? QStringList {QString::fromUtf8(row.logged)} : QStringList());
    }
}

TEST(TranscriptTest, ReadsCuesWithTheirDefaults)
{
    // A null cue is skipped, a null text becomes an empty string, and a cue whose end precedes its
    // start is kept unchanged.
    const Transcript::Section section = sectionOf(R"({"__typename": "TranscriptSection", "startTime": 1000,
        "endTime": 5000, "cues": [
        {"__typename": "TranscriptCue", "startTime": 1000, "endTime": 2000, "text": "a", "speakerName": null},
        null,
        {"__typename": "TranscriptCue", "startTime": 2000, "endTime": 3000, "text": null, "speakerName": "Ann"},
        {"__typename": "TranscriptCue", "startTime": 3500, "endTime": 3000, "text": "b", "speakerName": "Bo"}]})");
    ASSERT_EQ(section.cues.size(), 3);
    EXPECT_EQ(section.cues[1].text, QString());
    EXPECT_EQ(section.cues[2].timeRange, (TimeRange {3500, 3000})); // cues are taken as sent
    // text joins the cue texts with single spaces, so a, the empty text and b give "a  b" with two
    // spaces.
    EXPECT_EQ(section.text(), QStringLiteral("a  b"));
    EXPECT_EQ(section.speakerName(), std::nullopt); // only the first cue's speaker counts
    // The description shows nil for no speaker, and Optional("Ann") when the first cue names one.
    EXPECT_EQ(section.debugDescription(),
        QStringLiteral("<Section timeRange: 1000 \u2014 5000, speaker: nil, text: a  b, cues: 3>"));

    const Transcript::Section spoken {{1000, 5000},
        {{{1000, 2000}, QStringLiteral("Ann"), QStringLiteral("Hello")},
            {{2000, 5000}, QStringLiteral("Ann"), QStringLiteral("there")}}};
    EXPECT_EQ(spoken.debugDescription(),
        QStringLiteral("<Section timeRange: 1000 \u2014 5000, speaker: Optional(\"Ann\"), text: Hello there, "
                       "cues: 2>"));
}

TEST(TranscriptTest, SpansItsSectionsInListOrder)
{
    // Null sections give an empty transcript that spans the zero range, needs no truncation and
    // has an empty excerpt.
    const Transcript empty = Transcript::fromFragment(
        checkedFragment<graphql::VideoNode::Transcript>(R"({"__typename": "Transcript", "sections": null})"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.timeRange(), TimeRange::zero);
    EXPECT_FALSE(empty.requiresTruncation());
    EXPECT_TRUE(empty.excerpt({0, 100}).isEmpty());

    // timeRange runs from the first section's start to the last section's end in list order,
    // without sorting, so this reversed list spans 5000 to 2000.
    const Transcript reversed {{plainSection(5000, 6000), plainSection(1000, 2000)}};
    EXPECT_EQ(reversed.timeRange(), (TimeRange {5000, 2000}));

    // The excerpt 2000-3000 leaves out 1000-2000, which only touches its start, and keeps
    // 2999-4000 whole although it runs past its end.
    const Transcript three {{plainSection(1000, 2000), plainSection(2000, 2500), plainSection(2999, 4000)}};
    EXPECT_EQ(three.excerpt({2000, 3000}).sections,
        (QList<Transcript::Section> {plainSection(2000, 2500), plainSection(2999, 4000)}));
}

TEST(TranscriptTest, NeedsTruncatingAfter150UserPerceivedCharacters)
{
    const QString accented = QStringLiteral("e\u0301"); // one character of two code points
    struct Row {
        QList<Transcript::Section> sections;
        bool truncated;
    };
    // Truncation is needed for more than one section, or for one section whose text has more than
    // 150 user-perceived characters. 150 accented letters are 300 code units yet still fit.
    const Row rows[] = {
        {{}, false},
        {{plainSection(0, 1), plainSection(1, 2)}, true},
        {{plainSection(0, 1, QString(150, u'x'))}, false},
        {{plainSection(0, 1, QString(151, u'x'))}, true},
        {{plainSection(0, 1, accented.repeated(150))}, false},
        {{plainSection(0, 1, accented.repeated(151))}, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Transcript {row.sections}.requiresTruncation(), row.truncated);
}

TEST(ZoomChatTranscriptTest, ReadsAPageOfMessages)
{
    // Null nodes are skipped, and a null author or avatarColor stays absent. The total count, 41,
    // and the cursors come from the connection itself.
    const ZoomChatTranscript chat =
        ZoomChatTranscript::fromFragment(checkedFragment<graphql::ZoomChatTranscriptFragment>(R"({
        "__typename": "ZoomChatConnection", "totalCount": 41,
        "pageInfo": {"__typename": "PageInfo", "hasNextPage": true, "hasPreviousPage": false,
            "startCursor": "MQ", "endCursor": "Mw"},
        "nodes": [
            {"__typename": "ZoomChat", "id": "Z1", "startTime": 0, "author": null, "speakerName": "Ann",
                "avatarColor": "#ff8800", "bodyHtml": "<p>hi</p>"},
            null,
            {"__typename": "ZoomChat", "id": "Z2", "startTime": 0, "author": {"__typename": "User", "id": "u2",
                "displayName": "Bo", "avatarUrl": null, "email": "bo@acme.example", "mentionHtml": null},
                "speakerName": "Bo", "avatarColor": null, "bodyHtml": "<p>hello</p>"}]})"));
    EXPECT_EQ(chat.totalCount(), 41);
    EXPECT_TRUE(chat.collection.hasMorePages());
    EXPECT_EQ(chat.collection.pagination.endCursor, QStringLiteral("Mw"));
    ASSERT_EQ(chat.messages().size(), 2);
    // The first message has no author even though its speakerName is set.
    EXPECT_EQ(chat.messages()[0].author, std::nullopt);
    EXPECT_EQ(chat.messages()[0].avatarColor, QStringLiteral("#ff8800"));
    EXPECT_EQ(chat.messages()[1].author->name, QStringLiteral("Bo"));
    EXPECT_EQ(chat.messages()[1].avatarColor, std::nullopt);
    // A message's timeRange starts and ends at its startTime.
    EXPECT_EQ(chat.messages()[1].timeRange(), (TimeRange {0, 0}));
}

TEST(TranscriptErrorTest, ErrorsOfOneKindAreEqualHashAlikeAndShowTheirKind)
{
    // Two errors of one kind are equal and hash alike, so a set keeps only one. textForm gives the
    // kind's name, and util::describe gives a sentence for users.
    const api::TranscriptError first = api::TranscriptError::invalidJSON();
    const api::TranscriptError second = api::TranscriptError::invalidJSON();

    EXPECT_TRUE(first == second);
    EXPECT_EQ(qHash(first, 7), qHash(second, 7));
    EXPECT_EQ(QSet<api::TranscriptError>({first, second}).size(), 1);
    EXPECT_EQ(first.kind(), api::TranscriptErrorKind::invalidJSON);
    EXPECT_EQ(first.textForm(), QStringLiteral("invalidJSON"));
    EXPECT_EQ(util::describe(first), QStringLiteral("The transcript is not valid JSON."));
}
