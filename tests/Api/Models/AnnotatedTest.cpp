// Timed items on a video's timeline: their order of appearance, their kinds, and whether they start and
// end inside another span.
#include "Api/Models/Annotated.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

namespace {

// Builds a thread whose id and opening comment id are the same text. The id is copied into the
// comment before it is moved into the thread, so both keep it. The span sits on the comment, and
// the thread's other members are left empty or false.
CommentThread threadSpanning(QString id, TimeRange range)
{
    Comment comment;
    comment.id = id;
    comment.timeRange = range;
    return CommentThread {std::move(id), std::move(comment), {}, false, {}};
}

// Sets only the id and the span; every other highlight member keeps its default.
Highlight highlightSpanning(QString id, TimeRange range)
{
    Highlight highlight;
    highlight.id = std::move(id);
    highlight.timeRange = range;
    return highlight;
}

// Only the id and the start time vary; the remaining members get fixed or empty values.
ZoomChatMessage messageAt(QString id, qint64 startTime)
{
    return ZoomChatMessage {
        std::move(id), startTime, std::nullopt, QStringLiteral("Ann"), std::nullopt, QString()};
}

// A transcript section with the given span and empty contents, used both as an item and as an
// outer span.
Transcript::Section sectionSpanning(TimeRange range)
{
    return Transcript::Section {range, {}};
}

} // namespace

// Ties must keep their input order, so the sort has to be stable.
TEST(AnnotatedTest, SortsByAppearanceKeepingTies)
{
    // An empty list comes back empty, and a single item comes back unchanged.
    EXPECT_TRUE(sortedByAppearance({}).isEmpty());
    const Annotated lone = highlightSpanning(QStringLiteral("h"), {5, 6});
    EXPECT_EQ(sortedByAppearance({lone}), QList<Annotated> {lone});

    // A thread stands where its span ends, everything else where it starts.
    const Annotated thread = threadSpanning(QStringLiteral("t"), {2000, 9000});
    const Annotated highlight = highlightSpanning(QStringLiteral("h"), {5000, 6000});
    const Annotated section = sectionSpanning({5000, 5500});
    const Annotated first = messageAt(QStringLiteral("m1"), 7000);
    const Annotated second = messageAt(QStringLiteral("m2"), 7000);
    // A thread sorts by its end (9000), not its start (2000), so it follows the messages at 7000.
    EXPECT_EQ(thread.sortTime(), 9000);
    // The sort times are highlight 5000, section 5000, messages 7000 and thread 9000. The
    // highlight comes before the section, and m2 before m1, only because each pair keeps its input
    // order.
    EXPECT_EQ(sortedByAppearance({thread, second, highlight, first, section}),
        (QList<Annotated> {highlight, section, second, first, thread}));
}

// An item starts or ends in an outer span only if it also overlaps that span; touching at an edge
// is not enough.
TEST(AnnotatedTest, StartsAndEndsInASpanItOverlaps)
{
    struct Row {
        Annotated item;
        TimeRange outer;
        bool startsIn;
        bool endsIn;
    };
    // The third row shows the start being compared after a trip through whole seconds. The last
    // row has a start of 2000 inside 1000–5000, while its end of 9000 lies outside.
    const Row rows[] = {
        {highlightSpanning(QStringLiteral("h"), {3000, 4000}), {3000, 4000}, true, true},
        // The end lies in 4000-5000, but the spans only touch, so they do not overlap.
        {highlightSpanning(QStringLiteral("h"), {3000, 4000}), {4000, 5000}, false, false},
        // 1001 ms comes back from seconds as 1000, before the outer start.
        {highlightSpanning(QStringLiteral("h"), {1001, 2000}), {1001, 5000}, false, true},
        // A chat message is a point: it overlaps nothing.
        {messageAt(QStringLiteral("m"), 3000), {0, 10000}, false, false},
        {threadSpanning(QStringLiteral("t"), {2000, 9000}), {1000, 5000}, true, false},
    };
    // SCOPED_TRACE labels each failure with the outer span, so a failing row can be found.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.outer.debugDescription().toStdString());
        EXPECT_EQ(row.item.startsIn(row.outer), row.startsIn);
        EXPECT_EQ(row.item.endsIn(row.outer), row.endsIn);
    }
    const Annotated highlight = highlightSpanning(QStringLiteral("h"), {3000, 4000});
    // The outer span may also be a transcript section. Here 3000 lies within 2500–4500.
    EXPECT_TRUE(highlight.startsIn(sectionSpanning({2500, 4500})));
}

TEST(AnnotatedTest, TellsAndPicksItsKinds)
{
    const Annotated thread = threadSpanning(QStringLiteral("t"), {2000, 9000});
    const Annotated highlight = highlightSpanning(QStringLiteral("h"), {5000, 6000});
    const Annotated message = messageAt(QStringLiteral("m"), 0);
    const Annotated emptyTranscript = Transcript {};
    // The highlight appears twice on purpose, so the filters are shown to keep duplicates.
    const QList<Annotated> mixed {thread, highlight, message, emptyTranscript, highlight};

    EXPECT_TRUE(thread.isCommentThread());
    EXPECT_FALSE(thread.isHighlight());
    // The as… accessors return a pointer into the item, or nullptr when the kind differs.
    EXPECT_EQ(highlight.asHighlight()->id, QStringLiteral("h"));
    EXPECT_EQ(message.asCommentThread(), nullptr);
    // One thread, two highlights (the duplicate counted) and one message. The empty transcript is
    // not picked by any of these filters.
    EXPECT_EQ(commentThreads(mixed).size(), 1);
    EXPECT_EQ(highlights(mixed).size(), 2);
    EXPECT_EQ(zoomChatMessages(mixed).size(), 1);
    EXPECT_FALSE(hasCommentThreads({highlight, message}));
    EXPECT_FALSE(hasHighlights({thread}));
    EXPECT_FALSE(hasZoomChatMessages({thread, highlight}));

    // A message and an empty transcript are unanchored, and the empty transcript's sort time is 0.
    // A highlight starting at 0 is still anchored, so being unanchored does not follow from a time
    // of zero.
    EXPECT_TRUE(message.isUnanchored());
    EXPECT_TRUE(emptyTranscript.isUnanchored());
    EXPECT_EQ(emptyTranscript.sortTime(), 0);
    EXPECT_FALSE(highlight.isUnanchored());
    EXPECT_FALSE(Annotated(highlightSpanning(QStringLiteral("h"), {0, 10})).isUnanchored());

    // Annotations of different kinds never compare equal; equal ones hash alike.
    EXPECT_NE(Annotated(sectionSpanning({0, 0})), emptyTranscript);
    // The wrapper must hash exactly like the highlight it holds, with the same seed of 2.
    EXPECT_EQ(qHash(Annotated(highlight), 2), qHash(highlight, 2));
}

// The range helpers accept any provider: highlights, messages and plain TimeRanges.
TEST(AnnotatedTest, ProvidersShareTheRangeOperations)
{
    const Highlight highlight = highlightSpanning(QStringLiteral("h"), {1000, 2000});
    const ZoomChatMessage message = messageAt(QStringLiteral("m"), 1500);
    EXPECT_TRUE(overlaps(highlight, TimeRange {1500, 3000}));
    // The message at 1500 lies inside 1000–2000, yet as a point it overlaps nothing.
    EXPECT_FALSE(overlaps(message, highlight));
    // A point contains its own time.
    EXPECT_TRUE(contains(message, 1500));
    // 2.0 s is 2000 ms, the inclusive end. 2.001 s is 2001 ms and falls past it.
    EXPECT_TRUE(containsSeconds(highlight, 2.0));
    EXPECT_FALSE(containsSeconds(highlight, 2.001));
}
