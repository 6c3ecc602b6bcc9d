// Series from the all-series answer the upload window pages through.
#include "Api/Models/Series.h"

#include "Api/GraphQL/Fragments/SeriesFragment.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "tests/Api/Models/ModelFixtures.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::apitest;

namespace {

// Converts one series through SeriesFragment. A conversion error leaves the call as a
// ConversionError.
Series seriesOf(const QJsonObject& json)
{
    return Series::fromFragment(checkedFragment<graphql::SeriesFragment>(json));
}

} // namespace

TEST(SeriesTest, ReadsTheFirstVideosAndRecentContributors)
{
    const Series series = seriesOf(seriesJson());
    EXPECT_EQ(series.id, QStringLiteral("S1"));
    EXPECT_EQ(series.name, QStringLiteral("Series 1"));
    // remoteObjectId is the series id.
    EXPECT_EQ(series.remoteObjectId(), QStringLiteral("S1"));
    EXPECT_EQ(series.createdAt, QDateTime(QDate(2023, 11, 5), QTime(8, 0), Qt::UTC));
    // Both dates are read as UTC instants.
    EXPECT_EQ(series.updatedAt, QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC));
    EXPECT_TRUE(series.isSubscribed);
    EXPECT_FALSE(series.hasWatchedLatestVideo);
    EXPECT_TRUE(series.canContribute);
    EXPECT_EQ(series.videos.count(), 3);
    ASSERT_EQ(series.recentContributors.size(), 1); // the null contributor is dropped
    EXPECT_EQ(series.recentContributors[0].id, QStringLiteral("U21"));
}

// A null watchableVideos gives a default page with no next page and no end cursor. A null
// recentContributors, or a null nodes list inside it, gives no contributors.
TEST(SeriesTest, WithoutVideosOrContributorsHasEmptyOnes)
{
    QJsonObject json = edited(seriesJson(), u"watchableVideos", QJsonValue::Null);
    json = edited(json, u"recentContributors.nodes", QJsonValue::Null);
    const Series series = seriesOf(json);
    EXPECT_EQ(series.videos, PaginatedCollection<Video>());
    EXPECT_FALSE(series.videos.hasMorePages());
    EXPECT_EQ(series.videos.pagination.endCursor, std::nullopt);
    EXPECT_TRUE(series.recentContributors.isEmpty());
    EXPECT_TRUE(
        seriesOf(edited(seriesJson(), u"recentContributors", QJsonValue::Null)).recentContributors.isEmpty());
}

TEST(SeriesTest, RefusesADateWithFractionalSeconds)
{
    // Series dates must have whole seconds, so half a second is refused with invalidDateTime at
    // Series.updatedAt.
    const QJsonObject json = edited(seriesJson(), u"updatedAt", QStringLiteral("2024-02-01T08:00:00.5Z"));
    const ConversionError error = conversionFailure([&] { return seriesOf(json); });
    EXPECT_EQ(error.kind(), ConversionErrorKind::invalidDateTime);
    EXPECT_EQ(error.path(), QStringLiteral("Series.updatedAt"));
}

// Equality takes in every field, from the subscription flag to the whole videos page down to its
// totalCount, and equal series hash alike.
TEST(SeriesTest, ComparesAsTheUploadPickersSelection)
{
    const Series series = seriesOf(seriesJson());
    // Only viewerIsSubscribed differs here.
    const Series unsubscribed = seriesOf(edited(seriesJson(), u"viewerIsSubscribed", false));
    EXPECT_NE(series, unsubscribed);
    EXPECT_EQ(series, seriesOf(seriesJson()));
    EXPECT_EQ(qHash(series, 1), qHash(seriesOf(seriesJson()), 1));
    // Raising the copy's totalCount by one, with the same videos, is enough to make the series
    // unequal.
    Series otherPage = series;
    otherPage.videos.totalCount += 1;
    EXPECT_NE(otherPage, series);
}
