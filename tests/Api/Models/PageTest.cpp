// Pages of any model: growing them, and converting the pages of videos, series and collections.
#include "Api/GraphQL/Fragments/PageInfoFragment.h"
#include "Api/GraphQL/Fragments/SeriesPageFragment.h"
#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/Models/Series.h"
#include "Api/Models/VideoPage.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

using Page = PaginatedCollection<QString>;

// Every page built here has hasPreviousPage true and the start cursor "start", so two such pages
// differ only in elements, hasNextPage, endCursor and totalCount. The Pagination fields run
// hasPreviousPage, hasNextPage, startCursor, endCursor.
Page pageOf(QStringList elements, bool hasNextPage, std::optional<QString> endCursor, qint64 totalCount)
{
    return Page {std::move(elements),
        Pagination {true, hasNextPage, QStringLiteral("start"), std::move(endCursor)}, totalCount};
}

// The series page of the recorded AllSeries answer, whose series carry video pages.
QJsonObject seriesPageJson()
{
    // Digs channel.result out of the recorded AllSeries answer. Its nodes array holds three series
    // entries, one of them null, and the first series carries a watchableVideos page.
    return responseData(QStringLiteral("AllSeries.json"))
        .toObject()
        .value(u"channel")
        .toObject()
        .value(u"result")
        .toObject();
}

} // namespace

// appending returns a new page: the receiver's elements followed by the argument's, the argument's
// pagination, and the receiver's totalCount. Here [a] with count 10 plus [b, a] with count 99
// gives [a, b, a] with count 10 and no next page.
TEST(PageTest, AppendingAPageTakesItsCursorsButKeepsTheCount)
{
    Page page = pageOf({QStringLiteral("a")}, true, QStringLiteral("c1"), 10);
    const Page next = pageOf({QStringLiteral("b"), QStringLiteral("a")}, false, QStringLiteral("c2"), 99);
    const Page merged = page.appending(next);
    EXPECT_EQ(page.count(), 1); // appending leaves the receiver as it was
    EXPECT_EQ(merged.elements, (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(merged.pagination, next.pagination);
    EXPECT_FALSE(merged.hasMorePages());
    EXPECT_EQ(merged.totalCount, 10);

    // append changes the receiver in place and adds duplicates as they come: 1 element plus two
    // times 2 gives 5, the last of them being a.
    page.append(next);
    page.append(next);
    EXPECT_EQ(page.count(), 5); // nothing is de-duplicated
    EXPECT_EQ(page[4], QStringLiteral("a"));
}

// Appending or prepending a single element changes only the element list, never the pagination or
// totalCount.
TEST(PageTest, OneElementChangesNeitherCursorsNorCount)
{
    Page page = pageOf({QStringLiteral("b")}, true, QStringLiteral("c1"), 10);
    const Page before = page;
    page.append(QStringLiteral("c"));
    page.prepend(QStringLiteral("a"));
    EXPECT_EQ(page.elements, (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(page.pagination, before.pagination);
    EXPECT_EQ(page.totalCount, before.totalCount);
}

TEST(PageTest, IsEmptyByItsElementsAndEqualByEverything)
{
    // isEmpty looks at the elements alone, so a page reporting 12 items in total but holding none
    // is empty.
    const Page counted = pageOf({}, true, std::nullopt, 12);
    EXPECT_TRUE(counted.isEmpty());
    const Page page = pageOf({QStringLiteral("a")}, true, QStringLiteral("c1"), 10);
    // Equality and qHash take in the cursors and the total count as well as the elements.
    EXPECT_NE(page, pageOf({QStringLiteral("a")}, true, QStringLiteral("c2"), 10));
    EXPECT_NE(page, pageOf({QStringLiteral("a")}, true, QStringLiteral("c1"), 11));
    EXPECT_EQ(qHash(page, 4), qHash(pageOf({QStringLiteral("a")}, true, QStringLiteral("c1"), 10), 4));
    EXPECT_TRUE(Page().isEmpty());
    EXPECT_EQ(Page().pagination, Pagination());
}

TEST(PageTest, ReadsThePageInfo)
{
    // A null startCursor becomes std::nullopt rather than an empty string.
    const Pagination pagination = Pagination::fromFragment(checkedFragment<graphql::PageInfoFragment>(
        R"({"__typename": "PageInfo", "hasNextPage": true, "hasPreviousPage": true, "startCursor": null,
            "endCursor": "Mg"})"));
    EXPECT_EQ(pagination, (Pagination {true, true, std::nullopt, QStringLiteral("Mg")}));
}

TEST(PageTest, ConvertsVideoAndSharedVideoPagesAlike)
{
    const QJsonObject page =
        seriesPageJson().value(u"nodes").toArray().at(0).toObject().value(u"watchableVideos").toObject();
    const PaginatedCollection<Video> videos =
        pageFromFragment(checkedFragment<graphql::VideoPageFragment>(page));
    // The two fragment types share a shape, so relabelling __typename is enough to read the same
    // page as shared videos, and both must convert to the same collection.
    const QJsonObject shared = edited(page, u"__typename", QStringLiteral("SharedVideosConnection"));
    EXPECT_EQ(pageFromFragment(checkedFragment<graphql::SharedVideosPageFragment>(shared)), videos);
    EXPECT_EQ(videos.count(), 3);

    // Without a list the page still has its cursors and count; null entries are skipped.
    const PaginatedCollection<Video> listless = pageFromFragment(
        checkedFragment<graphql::VideoPageFragment>(edited(page, u"videos", QJsonValue::Null)));
    EXPECT_TRUE(listless.isEmpty());
    EXPECT_EQ(listless.totalCount, videos.totalCount);
    EXPECT_EQ(listless.pagination, videos.pagination);
    // Nulling the second entry of videos leaves two videos, while the total count still comes from
    // the service rather than from the list length.
    const PaginatedCollection<Video> holed = pageFromFragment(
        checkedFragment<graphql::VideoPageFragment>(edited(page, u"videos[1]", QJsonValue::Null)));
    EXPECT_EQ(holed.count(), 2);
    EXPECT_EQ(holed.totalCount, videos.totalCount);
}

TEST(PageTest, ConvertsASeriesPage)
{
    // A series page lists its entries under series rather than nodes, so the array is moved to
    // that key before conversion.
    const QJsonObject json = edited(seriesPageJson(), u"__typename", QStringLiteral("SeriesConnection"));
    QJsonObject page = json;
    page.insert(QStringLiteral("series"), json.value(u"nodes"));
    page.remove(QStringLiteral("nodes"));
    const PaginatedCollection<Series> series =
        pageFromFragment(checkedFragment<graphql::SeriesPageFragment>(page));
    EXPECT_EQ(series.count(), 2); // of three entries, one is null
    // totalCount is the reported 3, not the 2 entries that converted.
    EXPECT_EQ(series.totalCount, 3);
    EXPECT_TRUE(series.hasMorePages());
    EXPECT_EQ(series.pagination.endCursor, QStringLiteral("Mg"));
}
