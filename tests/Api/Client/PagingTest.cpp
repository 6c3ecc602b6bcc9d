// Paging through a list to its end: each request carries the cursor of the page before, the last page
// says there is no more, and pages join in order without the null entries of the answers.
#include "tests/Api/Client/ClientFixture.h"
#include "tests/support/JsonEdits.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

class PagingTest : public support::ClientTest {
protected:
    // The afterCursor of each request of the operation, in order ("null" for none).
    QStringList sentCursors(const QString& operationName) const
    {
        QStringList cursors;
        for (const auto& request : m_service.operationRequests(operationName)) {
            const QJsonValue cursor = QJsonDocument::fromJson(request.body)
                                          .object()
                                          .value(u"variables")
                                          .toObject()
                                          .value(u"afterCursor");
            cursors.append(cursor.isNull() ? QStringLiteral("null") : cursor.toString());
        }
        return cursors;
    }

    // The canned answer of the operation as a later page: its page info at `pageInfoPath` replaced.
    void answerPage(
        const QString& operationName, const QString& pageInfoPath, bool hasNextPage, const char* endCursor)
    {
        QJsonObject answer = support::LoopbackTarnvikService::cannedAnswer(operationName);
        answer = support::edited(answer, pageInfoPath + QStringLiteral(".hasNextPage"), hasNextPage);
        answer = support::edited(
            answer, pageInfoPath + QStringLiteral(".endCursor"), QLatin1StringView(endCursor));
        m_service.answerNext(operationName, answer);
    }
};

} // namespace

TEST_F(PagingTest, AListIsReadPageAfterPageToItsEnd)
{
    const QString pageInfo = QStringLiteral("data.viewer.uploadedVideos.pageInfo");
    answerPage(QStringLiteral("Uploads"), pageInfo, true, "Mg");
    answerPage(QStringLiteral("Uploads"), pageInfo, true, "NA");
    answerPage(QStringLiteral("Uploads"), pageInfo, false, "Ng");

    api::PaginatedCollection<api::Video> uploads = support::runTask(m_client->fetchUploads());
    while (uploads.hasMorePages())
        uploads.append(support::runTask(m_client->fetchUploads(uploads.pagination.endCursor)));

    EXPECT_EQ(sentCursors(QStringLiteral("Uploads")),
        QStringList({QStringLiteral("null"), QStringLiteral("Mg"), QStringLiteral("NA")}));
    // Each answer holds V7, a null entry and V8.
    ASSERT_EQ(uploads.count(), 6);
    EXPECT_EQ(uploads[4].id, QStringLiteral("V7"));
    EXPECT_EQ(uploads[5].id, QStringLiteral("V8"));
    EXPECT_EQ(uploads.pagination.endCursor, QStringLiteral("Ng"));
    EXPECT_EQ(uploads.totalCount, 12);
}

TEST_F(PagingTest, RecentVideosFollowThePaginationOfThePageShown)
{
    const QString pageInfo = QStringLiteral("data.channel.publicVideos.pageInfo");
    answerPage(QStringLiteral("PublicVideos"), pageInfo, true, "Mg");
    answerPage(QStringLiteral("PublicVideos"), pageInfo, false, "NA");

    const api::PaginatedCollection<api::Video> first = support::runTask(m_client->fetchRecentVideos());
    const api::PaginatedCollection<api::Video> second =
        support::runTask(m_client->fetchRecentVideos(first.pagination));
    // A pagination without an end cursor asks for the first page again.
    support::runTask(m_client->fetchRecentVideos(api::Pagination {}));

    EXPECT_EQ(sentCursors(QStringLiteral("PublicVideos")),
        QStringList({QStringLiteral("null"), QStringLiteral("Mg"), QStringLiteral("null")}));
    EXPECT_FALSE(second.hasMorePages());
}
