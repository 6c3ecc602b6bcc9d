// One recording to the loopback service: checksum, blob, PUT with progress, video; its failures and
// cancels at each step.
#include "Recorder/Upload/RecordingUploader.h"

#include "Api/Core/APIError.h"
#include "Api/Digest/ChecksumGenerator.h"
#include "Api/Http/NetworkExchange.h"
#include "Recorder/Upload/UploadFormError.h"
#include "Util/StandardOutput.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/SessionFixture.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using recorder::RecordingUploader;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// Members are initialized in declaration order, so m_recording must stay after m_files, and
// m_uploader after both m_service and m_recording. Each test gets a new service, a new set of
// files and a new uploader.
class RecordingUploaderTest : public ::testing::Test {
protected:
    // The variables of the service's only request of the operation.
    QJsonObject variablesOf(const QString& operationName) const
    {
        // The helper expects exactly one request for the operation. A repeated call or a missing
        // call then fails with the operation's name attached.
        const QList<support::FakeTarnvikService::Request> requests =
            m_service.operationRequests(operationName);
        EXPECT_EQ(requests.size(), 1) << operationName.toStdString();
        // With no request it returns an empty object. The caller's lookups then give empty strings
        // and zeros, which fail as mismatches instead of crashing.
        if (requests.isEmpty())
            return {};
        // Only the body's "variables" member is returned. A body that is not a JSON object yields
        // an empty object.
        return QJsonDocument::fromJson(requests.first().body)
            .object()
            .value(QStringLiteral("variables"))
            .toObject();
    }

    // Runs the upload and returns what it failed with.
    std::exception_ptr failureOf(QCoro::Task<api::Video> upload)
    {
        try {
            // runTask drives the coroutine to its end, so an exception thrown at any step of the
            // upload comes out here.
            support::runTask(std::move(upload));
        } catch (...) {
            // The exception is kept so the test can check its type after the task is gone.
            return std::current_exception();
        }
        // A finished upload counts as a failure of the test itself.
        ADD_FAILURE() << "the upload succeeded";
        return nullptr;
    }

    support::LoopbackTarnvikService m_service;
    support::UploadTestFiles m_files;
    // The recording is 300 × 1024 = 307200 bytes, which is the byteSize the blob test expects.
    const QUrl m_recording = m_files.recording(QStringLiteral("clip.mp4"), 300 * 1024);
    // It is held in a unique_ptr so AReleasedUploaderSaysSo can destroy the uploader in the middle
    // of a test.
    std::unique_ptr<RecordingUploader> m_uploader =
        std::make_unique<RecordingUploader>(support::sessionOn(m_service), m_recording);
    // Log lines are captured for the test's lifetime and read by the refused-PUT test.
    support::ScopedLogCapture m_log;
};

// Rethrows the exception and reports whether it is an Error or derives from one.
template <typename Error>
bool isA(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TEST_F(RecordingUploaderTest, TheFileBecomesAnUnpublishedVideoWithItsChecksumBytesAndProgress)
{
    QList<double> progress;
    // Every progress fraction is kept, but only the last one is checked to be exactly 1.0.
    QObject::connect(m_uploader.get(), &RecordingUploader::progressChanged,
        [&](double fraction) { progress.append(fraction); });
    // When the video arrives, the upload already says it is over.
    std::optional<bool> uploadingWhenVideoArrived;
    // isUploading is sampled at the moment videoChanged fires. The later check for false shows
    // that the flag is cleared before the video is published.
    QObject::connect(m_uploader.get(), &RecordingUploader::videoChanged,
        [&] { uploadingWhenVideoArrived = m_uploader->isUploading(); });

    const api::Video video = support::runTask(m_uploader->uploadVideo(QStringLiteral("Weekly demo")));

    // The checksum is computed independently of the uploader. Its base64 form must match what
    // CreateBlob declared, and its hex form must match the MD5 the service took of the PUT body.
    // Together they show that the declared bytes are the bytes sent.
    const api::Checksum checksum = api::ChecksumGenerator::checksumOfFile(m_recording);
    const QJsonObject blob = variablesOf(QStringLiteral("CreateBlob"));
    EXPECT_EQ(blob.value(QStringLiteral("filename")).toString(), QStringLiteral("clip.mp4"));
    EXPECT_EQ(blob.value(QStringLiteral("contentType")).toString(), QStringLiteral("video/mp4"));
    EXPECT_EQ(blob.value(QStringLiteral("byteSize")).toInteger(), 300 * 1024);
    EXPECT_EQ(blob.value(QStringLiteral("checksum")).toString(), checksum.base64);
    const QList<support::LoopbackTarnvikService::Upload> uploads = m_service.uploads();
    // The recording goes up in one PUT and no retry is made.
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].accepted);
    EXPECT_EQ(uploads[0].md5, checksum.hex);
    EXPECT_EQ(variablesOf(QStringLiteral("CreateVideo")).value(QStringLiteral("title")).toString(),
        QStringLiteral("Weekly demo"));
    EXPECT_EQ(video.title, QStringLiteral("Weekly demo"));
    // The uploader keeps the video it returned as its own state.
    EXPECT_EQ(m_uploader->video(), video);
    EXPECT_TRUE(m_uploader->hasUploadedVideo());
    EXPECT_FALSE(m_uploader->isUploading());
    EXPECT_EQ(uploadingWhenVideoArrived, false);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.constLast(), 1.0);
}

TEST_F(RecordingUploaderTest, WithoutATitleTheVideoIsNamedAfterTheFileWithItsExtension)
{
    // No title argument is given, so the title comes from the file name, extension included.
    support::runTask(m_uploader->uploadVideo());

    EXPECT_EQ(variablesOf(QStringLiteral("CreateVideo")).value(QStringLiteral("title")).toString(),
        QStringLiteral("clip.mp4"));
}

TEST_F(RecordingUploaderTest, IntoASeriesTheVideoIsMadeInThatSeries)
{
    api::Series series;
    series.id = QStringLiteral("series-7");
    series.name = QStringLiteral("Demos");

    support::runTask(m_uploader->uploadVideoToSeries(series));

    const QJsonObject variables = variablesOf(QStringLiteral("UploadVideoToSeries"));
    EXPECT_EQ(variables.value(QStringLiteral("seriesId")).toString(), QStringLiteral("series-7"));
    // Uploading into a series uses its own UploadVideoToSeries operation, never CreateVideo.
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateVideo")).isEmpty());
}

TEST(RecordingUploaderContentTypeTest, TheTypeFollowsTheExtensionAndIsAMovieWhenUnknown)
{
    // The extension match ignores case ("clip.GIF" gives image/gif). An unknown extension, or no
    // extension at all, falls back to video/mp4.
    const std::pair<const char*, const char*> cases[] = {
        {"clip.mp4", "video/mp4"},
        {"clip.gif", "image/gif"},
        {"clip.GIF", "image/gif"},
        {"clip.mov", "video/quicktime"},
        {"clip.unknownextension", "video/mp4"},
        {"clip", "video/mp4"},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RecordingUploader::contentType(QString::fromUtf8(name)), QString::fromUtf8(type));
    }
}

TEST_F(RecordingUploaderTest, ARefusedPutFailsWithTheServicesAnswerAndMakesNoVideo)
{
    // The PUT endpoint will answer 403 with an XML body. The GraphQL steps before it still
    // succeed.
    m_service.fail(
        Endpoint::upload, Fault {403, "<Error><Code>AccessDenied</Code></Error>", "application/xml"});

    const std::exception_ptr error = failureOf(m_uploader->uploadVideo());

    try {
        // The error is rethrown to inspect its kind and the HTTP status it carries.
        std::rethrow_exception(error);
    } catch (const api::APIError& apiError) {
        EXPECT_EQ(apiError.kind(), api::APIErrorKind::httpError);
        ASSERT_TRUE(apiError.httpResponse());
        EXPECT_EQ(apiError.httpResponse()->statusCode, 403);
    } catch (...) {
        ADD_FAILURE() << "not an APIError";
    }
    EXPECT_FALSE(m_uploader->isUploading());
    EXPECT_FALSE(m_uploader->hasUploadedVideo());
    // No video is created after the blob's PUT fails.
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateVideo")).isEmpty());
    const QStringList lines = m_log.texts();
    // At least two lines are logged, and the last is the upload-failure line.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(
        lines.constLast().startsWith(QStringLiteral("[RecordingUploader] *** Error: upload failed: ")))
        << lines.constLast().toStdString();
}

TEST_F(RecordingUploaderTest, ACancelWhileTheChecksumRunsAsksTheServiceForNothing)
{
    // cancel comes before runTask drives the event loop, so the checksum is still running when it
    // arrives.
    QCoro::Task<api::Video> upload = m_uploader->uploadVideo();
    m_uploader->cancel();

    EXPECT_TRUE(isA<api::CancellationError>(failureOf(std::move(upload))));
    EXPECT_FALSE(m_uploader->isUploading());
    // Not even CreateBlob is sent.
    EXPECT_TRUE(m_service.requests(Endpoint::graphql).isEmpty());
}

// A cancel that comes with the blob's answer, before the PUT has started, keeps the PUT from starting.
TEST_F(RecordingUploaderTest, ACancelAsTheBlobArrivesKeepsThePutFromStarting)
{
    // The shared network access manager reports every finished reply. Passing the uploader as
    // context disconnects the lambda when the uploader is destroyed.
    QObject::connect(&api::networkAccessManager(), &QNetworkAccessManager::finished, m_uploader.get(),
        [&](QNetworkReply* reply) {
            // In this flow the first GraphQL reply is CreateBlob's, so the cancel lands as the
            // blob's answer arrives.
            if (reply->url().path() == u"/api/graphql")
                m_uploader->cancel();
        });

    EXPECT_TRUE(isA<api::CancellationError>(failureOf(m_uploader->uploadVideo())));
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateBlob")).size(), 1);
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
    EXPECT_FALSE(m_uploader->isUploading());
}

TEST_F(RecordingUploaderTest, ACancelDuringThePutStopsItAndMakesNoVideo)
{
    // The service is slowed down so the 300 KiB PUT cannot finish before the test sees it under
    // way.
    m_service.throttleUploads(64 * 1024);
    QCoro::Task<api::Video> upload = m_uploader->uploadVideo();
    // The event loop spins for up to 10 s until some progress is reported, meaning the PUT has
    // started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_uploader->progress() > 0.0; }, 10000));

    m_uploader->cancel();

    EXPECT_TRUE(isA<api::CancellationError>(failureOf(std::move(upload))));
    EXPECT_FALSE(m_uploader->isUploading());
    // Progress below 1.0 shows the PUT was stopped rather than finished.
    EXPECT_LT(m_uploader->progress(), 1.0);
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateVideo")).isEmpty());
}

TEST_F(RecordingUploaderTest, ACancelWhileTheVideoIsMadeFailsTheUploadWithoutAVideo)
{
    // The blob's answer comes at once; the video's a little later.
    m_service.fail(Endpoint::graphql, Fault {});
    m_service.fail(Endpoint::graphql, Fault {.delay = std::chrono::milliseconds(300)});
    QCoro::Task<api::Video> upload = m_uploader->uploadVideo();
    // The test waits until CreateVideo has reached the service, so the cancel falls within that
    // answer's 300 ms delay.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !m_service.operationRequests(QStringLiteral("CreateVideo")).isEmpty(); }, 10000));

    m_uploader->cancel();

    EXPECT_TRUE(isA<api::CancellationError>(failureOf(std::move(upload))));
    EXPECT_FALSE(m_uploader->hasUploadedVideo());
    EXPECT_FALSE(m_uploader->isUploading());
}

TEST_F(RecordingUploaderTest, AReleasedUploaderSaysSo)
{
    // Standard output is captured only while this object lives.
    const util::StandardOutputCapture printed;
    // Destroying the uploader makes it print one deinit line with its fully qualified class name.
    m_uploader.reset();
    EXPECT_EQ(printed.lines(), QStringList({"*** deinit: tarnvik::recorder::RecordingUploader"}));
}

TEST_F(RecordingUploaderTest, AnythingButAMovieOrAGifIsRefusedInWordsBeforeTheServiceHearsOfIt)
{
    const QString picture = m_files.path(QStringLiteral("photo.mp4"));
    // The "PNG" argument sets the format, so a PNG picture is written under a .mp4 name.
    QImage(32, 32, QImage::Format_RGB32).save(picture, "PNG");
    const QString text = m_files.path(QStringLiteral("notes.mp4"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // The 45-byte text is repeated 40 times, giving 1800 bytes. The file is not empty, so the
    // expected message is the "no movie format" one rather than "it is empty".
    notes.write(QByteArray("Agenda\n1. Welcome\n2. Numbers for the quarter\n").repeated(40));
    notes.close();
    const QString empty = m_files.path(QStringLiteral("empty.mov"));
    // Opening for writing creates a zero-length file, and the temporary QFile closes it at the end
    // of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {picture,
            "\u201cphoto.mp4\u201d is not a movie or a GIF, so it cannot be uploaded: it is a PNG picture."},
        {text,
            "\u201cnotes.mp4\u201d is not a movie or a GIF, so it cannot be uploaded: its contents are in no "
            "movie "
            "format Tarnvik knows."},
        {empty, "\u201cempty.mov\u201d is not a movie or a GIF, so it cannot be uploaded: it is empty."},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        // Each case has its own uploader on the shared service, so the final checks cover all
        // three.
        RecordingUploader uploader(support::sessionOn(m_service), QUrl::fromLocalFile(path));

        const std::exception_ptr failure = failureOf(uploader.uploadVideo());

        try {
            std::rethrow_exception(failure);
        } catch (const recorder::UploadFormError& error) {
            EXPECT_EQ(error.kind(), recorder::UploadFormErrorKind::notAMovie);
            EXPECT_EQ(error.message(), QString::fromUtf8(message));
        } catch (...) {
            ADD_FAILURE() << util::describeCurrentException().toStdString();
        }
        EXPECT_FALSE(uploader.isUploading());
    }
    // Neither endpoint has any request, so the content check runs before the checksum and blob
    // steps.
    EXPECT_TRUE(m_service.requests(Endpoint::graphql).isEmpty());
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
}

TEST_F(RecordingUploaderTest, AMovieOfAnyContainerAndAGifAreTakenByTheirContentsWhateverTheirNames)
{
    const QUrl gifNamedAsMovie = m_files.gif(QStringLiteral("loop.mov"));
    const QUrl movieNamedAsGif = m_files.recording(QStringLiteral("clip.gif"), 8192);
    // A GIF named .mov and a movie named .gif are both accepted, because the contents decide.
    for (const QUrl& file : {gifNamedAsMovie, movieNamedAsGif}) {
        SCOPED_TRACE(file.fileName().toStdString());
        RecordingUploader uploader(support::sessionOn(m_service), file);
        EXPECT_NO_THROW(support::runTask(uploader.uploadVideo()));
    }
    // Each file produces one PUT, for two in all.
    EXPECT_EQ(m_service.uploads().size(), 2);
}
