// The direct upload: the slot from the service, the PUT of the file to it, and what is refused before
// anything is sent.
#include "Api/Http/HTTPClient.h"

#include "Api/Digest/ChecksumGenerator.h"
#include "tests/Api/Client/ClientFixture.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::APIError;
using api::HTTPClient;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// Adds to the client fixture real files in a temporary folder and a separate HTTPClient for
// uploads. It gets the upload slots through the API client.
class HTTPClientTest : public support::ClientTest {
protected:
    QUrl recording(qint64 size)
    {
        // The file name carries the size, so files of different sizes in one test do not overwrite
        // each other.
        const QString path = m_folder.filePath(QStringLiteral("Recording %1.mp4").arg(size));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'r'));
        return QUrl::fromLocalFile(path);
    }

    // The upload slot the service gives for the file.
    api::DirectUpload slotFor(const QUrl& file)
    {
        // The slot is requested with the file's own byte size and checksum, so the service can
        // accept only this exact file at that slot.
        const api::Checksum checksum = api::ChecksumGenerator::checksumOfFile(file);
        return support::runTask(m_client->createBlob(QStringLiteral("Recording.mp4"),
            QStringLiteral("video/mp4"), checksum.byteSize, checksum.base64));
    }

    // Passes no progress callback and no cancellation.
    std::optional<APIError> uploadFailure(QUrl file, QUrl destination, QMap<QString, QString> headers = {})
    {
        return failureOf(m_http.uploadFile(std::move(file), std::move(destination), std::move(headers)));
    }

    QTemporaryDir m_folder;
    HTTPClient m_http {userAgent};
};

} // namespace

TEST_F(HTTPClientTest, TheFileGoesToTheSlotWithItsHeaderFieldsAndProgress)
{
    // 3 × 1024 × 1024 + 5 = 3,145,733 bytes, large enough to send several progress reports.
    const QUrl file = recording(3 * 1024 * 1024 + 5);
    const api::DirectUpload slot = slotFor(file);
    QList<double> progress;

    const api::HTTPResponse answer = support::runTask(
        m_http.uploadFile(file, slot.url, slot.headers, [&](double fraction) { progress.append(fraction); }));

    EXPECT_EQ(answer.statusCode, 200);
    const QList<support::LoopbackTarnvikService::Upload> uploads = m_service.uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].accepted) << "byte count and MD5 match the slot";
    EXPECT_EQ(uploads[0].byteCount, 3 * 1024 * 1024 + 5);
    // The slot's header is spelled "Content-MD5", while the recorded header is read as
    // "content-md5". The values must still match.
    EXPECT_EQ(uploads[0].headers.value(QStringLiteral("content-md5")),
        slot.headers.value(QStringLiteral("Content-MD5")));
    EXPECT_EQ(uploads[0].headers.value(QStringLiteral("content-type")), QStringLiteral("video/mp4"));
    EXPECT_EQ(uploads[0].headers.value(QStringLiteral("user-agent")), userAgent);
    // The service's bearer token stays with the service.
    EXPECT_FALSE(uploads[0].headers.contains(QStringLiteral("authorization")));
    // Checks every header value, not only the names, for the access token.
    for (const QString& value : uploads[0].headers)
        EXPECT_FALSE(value.contains(m_token.accessToken));
    ASSERT_FALSE(progress.isEmpty());
    // Progress never goes backwards and ends exactly at 1.0.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.constLast(), 1.0);
}

TEST_F(HTTPClientTest, AUserAgentAmongTheHeaderFieldsIsTheOneSent)
{
    const QUrl file = recording(10);
    api::DirectUpload slot = slotFor(file);
    // A user-agent header from the slot replaces the HTTPClient's own user agent.
    slot.headers.insert(QStringLiteral("user-agent"), QStringLiteral("Uploader/1"));

    support::runTask(m_http.uploadFile(file, slot.url, slot.headers));

    EXPECT_EQ(m_service.uploads().constLast().headers.value(QStringLiteral("user-agent")),
        QStringLiteral("Uploader/1"));
}

TEST_F(HTTPClientTest, AnyAnswerOutside2xxFailsWithTheWholeAnswerAndALogLine)
{
    const QUrl file = recording(10);
    const api::DirectUpload slot = slotFor(file);
    // A 204 with an empty body is still inside 2xx, so it succeeds with an empty body.
    m_service.fail(Endpoint::upload, {204, ""});
    EXPECT_EQ(support::runTask(m_http.uploadFile(file, slot.url, slot.headers)).body, QByteArray());

    m_service.fail(Endpoint::upload, {300, "<Error>Moved</Error>", "application/xml"});
    support::ScopedLogCapture log;
    // The 300 error keeps the status code and the full body of the answer.
    const std::optional<APIError> error = failureOf(m_http.uploadFile(file, slot.url, slot.headers));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->httpResponse()->statusCode, 300);
    EXPECT_EQ(error->httpResponse()->body, "<Error>Moved</Error>");
    EXPECT_TRUE(
        log.texts().constLast().endsWith(QStringLiteral(", body: Optional(\"<Error>Moved</Error>\")")))
        << log.texts().constLast().toStdString();
    // The signed address never reaches the log.
    EXPECT_FALSE(log.texts().join(u'\n').contains(slot.url.query()));
}

TEST_F(HTTPClientTest, OnlyHttpsOrLoopbackHttpIsUploadedTo)
{
    const QUrl file = recording(10);
    const QString target = m_folder.filePath(QStringLiteral("written-by-upload"));
    // Local files, data and qrc URLs, plain http to a non-loopback host and ftp are all refused,
    // ftp even on the loopback address.
    const QUrl refused[] = {QUrl::fromLocalFile(target), QUrl(QStringLiteral("data:text/plain,hello")),
        QUrl(QStringLiteral("qrc:/upload")), QUrl(QStringLiteral("http://uploads.tarnvik.example/blob")),
        QUrl(QStringLiteral("ftp://127.0.0.1/blob"))};
    for (const QUrl& destination : refused) {
        const std::optional<APIError> error = uploadFailure(file, destination);
        ASSERT_TRUE(error) << destination.toString().toStdString();
        EXPECT_EQ(error->kind(), api::APIErrorKind::other);
    }
    // Refusal happens before anything is written, so the local-file target is never created.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
}

TEST_F(HTTPClientTest, AHeaderFieldThatCouldSplitTheRequestIsRefusedBeforeSending)
{
    const QUrl file = recording(10);
    const api::DirectUpload slot = slotFor(file);
    // Each of CR LF, a bare LF and NUL is tried once in a header value and once in a header name.
    // None of the attempts reaches the service.
    for (const QString& value :
        {QStringLiteral("a\r\nX-Injected: 1"), QStringLiteral("a\nb"), QStringLiteral("a") + QChar(0)}) {
        EXPECT_TRUE(uploadFailure(file, slot.url, {{QStringLiteral("X-Amz-Meta"), value}}));
        EXPECT_TRUE(uploadFailure(file, slot.url, {{value, QStringLiteral("1")}}));
    }
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
}

TEST_F(HTTPClientTest, ACancelledUploadStops)
{
    // 64 MiB, so the first progress report comes well before the transfer is done.
    const QUrl file = recording(64 * 1024 * 1024);
    const api::DirectUpload slot = slotFor(file);
    const api::Cancellation cancellation;

    // The progress callback cancels on its first report. The upload then throws CancellationError
    // instead of finishing.
    EXPECT_THROW(
        support::runTask(m_http.uploadFile(
            file, slot.url, slot.headers, [cancellation](double) { cancellation.cancel(); }, cancellation)),
        api::CancellationError);
    // The service records no finished upload.
    EXPECT_TRUE(m_service.uploads().isEmpty());
}

TEST_F(HTTPClientTest, AFileThatCannotBeReadIsNotUploaded)
{
    const api::DirectUpload slot = slotFor(recording(10));
    // The file does not exist in the folder. The upload fails and no request is sent.
    EXPECT_TRUE(uploadFailure(QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("gone.mp4"))), slot.url));
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
}
