// The whole upload through the program's own windows and desktop layers, in the test environment's
// session (X server, tray host, notification server), against the loopback service: sign-in through the
// redirect, a file from the tray's upload command or handed to the coordinator's upload action, the
// upload with its progress, the notification and its click.
#include "UploadEndToEnd.h"

#include "Api/Digest/ChecksumGenerator.h"
#include "Util/FileStore.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/ViewDriver.h"
#include "tests/support/Upload/Questions.h"

#include <QJsonDocument>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::AppAction;
using app::SessionAction;
using support::UploadEndToEndTest;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

TEST_F(UploadEndToEndTest, AFileFromTheTrayIsUploadedIntoTheLibraryAndItsNotificationOpensTheVideo)
{
    // Larger than what the kernel takes into its send buffer at once, so that the progress has to wait
    // for the service to read.
    const QUrl file = m_files.movie(QStringLiteral("Team demo.mp4"), 2);
    signIn();
    m_service.throttleUploads(2 * 1024 * 1024);

    uploadFileFromTheTray(file);
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    recorder::RecordingUploadViewModel& model = viewModelOf(*window);
    EXPECT_EQ(window->rootObject()->findChild<QQuickItem*>(QStringLiteral("saveButton"))->isVisible(), false);
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    ASSERT_TRUE(support::waitFor([&] { return model.uploadProgress() > 0.2; }));
    screenshot(*window, QStringLiteral("upload-end-to-end-uploading"));
    EXPECT_LT(model.uploadProgress(), 1.0) << "the PUT was read too fast to be seen";
    EXPECT_TRUE(model.isUploading());
    ASSERT_TRUE(support::waitFor([&] { return model.hasUploadedVideo(); }));
    screenshot(*window, QStringLiteral("upload-end-to-end-uploaded"));

    const QList<support::LoopbackTarnvikService::Upload> uploads = m_service.uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].accepted);
    EXPECT_EQ(uploads[0].md5, api::ChecksumGenerator::checksumOfFile(file).hex);
    EXPECT_EQ(uploads[0].byteCount, QFileInfo(file.toLocalFile()).size());
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);

    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }))
        << "the notification server shows nothing";
    support::dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(support::waitFor([&] { return m_workspace->openedUrls.contains(model.uploadedVideoUrl()); }));
    // Closed, it shows in the server's history with its texts.
    support::dunstctl({QStringLiteral("close-all")});
    ASSERT_TRUE(support::waitFor([] { return !support::notificationHistory().isEmpty(); }));
    EXPECT_EQ(support::notificationHistory().first(),
        std::pair(
            QStringLiteral("Video uploaded!"), QStringLiteral("Video has finished uploading to Tarnvik")));
    // A picked file stays where it was.
    window->close();
    EXPECT_TRUE(util::FileStore::fileExists(file));
}

TEST_F(UploadEndToEndTest, ARecordingHandedToTheUploadActionGoesIntoTheSeriesOfTheRecordLink)
{
    m_service.setSeriesNames({QStringLiteral("Onboarding"), QStringLiteral("Demos")}, 1);
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();

    m_coordinator->coordinator()->handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=series-2")));
    m_coordinator->proxy().setAction(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    recorder::RecordingUploadViewModel& model = viewModelOf(*window);
    ASSERT_TRUE(support::waitFor([&] { return model.selectedSeries().has_value(); }));
    EXPECT_EQ(model.selectedSeriesName(), QStringLiteral("Demos"));
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));
    ASSERT_TRUE(support::waitFor([&] { return model.hasUploadedVideo(); }));

    const auto requests = m_service.operationRequests(QStringLiteral("UploadVideoToSeries"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body)["variables"]["seriesId"].toString(),
        QStringLiteral("series-2"));
    EXPECT_EQ(m_service.uploads().value(0).md5, api::ChecksumGenerator::checksumOfFile(file).hex);
    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }));
    // Uploaded, the recording goes with its window.
    window->close();
    EXPECT_TRUE(support::waitFor([&] { return !util::FileStore::fileExists(file); }));
}

TEST_F(UploadEndToEndTest, ARefusedPutIsToldAndTheRecordingIsKept)
{
    m_service.fail(
        Endpoint::upload, Fault {403, "<Error><Code>AccessDenied</Code></Error>", "application/xml"});
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();

    m_coordinator->proxy().setAction(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    QObject* alert = window->rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_TRUE(support::waitFor([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    screenshot(*window, QStringLiteral("upload-end-to-end-refused"));
    EXPECT_TRUE(util::FileStore::fileExists(file));
    EXPECT_EQ(support::shownNotificationCount(), 0);

    // Closing asks first; the recording goes only when the user says so.
    QMetaObject::invokeMethod(alert, "accept");
    window->close();
    support::answerQuestion(QStringLiteral("Cancel"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(util::FileStore::fileExists(file));

    window->close();
    support::answerQuestion(QStringLiteral("Yes, close and delete recording"));
    EXPECT_TRUE(support::waitFor([&] { return !util::FileStore::fileExists(file); }));
}
