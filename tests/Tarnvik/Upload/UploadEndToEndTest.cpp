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

#include <QImage>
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
    // The service reads the PUT body slowly, at the rate given here, so that the upload stays in
    // progress long enough to be seen part way.
    m_service.throttleUploads(2 * 1024 * 1024);

    uploadFileFromTheTray(file);
    // Null when no window titled with the file's name shows within waitFor's time, hence the
    // assertion.
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    recorder::RecordingUploadViewModel& model = viewModelOf(*window);
    // A file picked from disk gets an upload window without a save button.
    EXPECT_EQ(window->rootObject()->findChild<QQuickItem*>(QStringLiteral("saveButton"))->isVisible(), false);
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    // Seeing more than 0.2 and then less than 1.0 proves a state between start and end was shown;
    // had the service read the whole body at once, the progress could go straight to 1.
    ASSERT_TRUE(support::waitFor([&] { return model.uploadProgress() > 0.2; }));
    screenshot(*window, QStringLiteral("upload-end-to-end-uploading"));
    EXPECT_LT(model.uploadProgress(), 1.0) << "the PUT was read too fast to be seen";
    EXPECT_TRUE(model.isUploading());
    ASSERT_TRUE(support::waitFor([&] { return model.hasUploadedVideo(); }));
    screenshot(*window, QStringLiteral("upload-end-to-end-uploaded"));

    // Exactly one PUT reached the service, whole, with the file's own checksum and size.
    const QList<support::LoopbackTarnvikService::Upload> uploads = m_service.uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].accepted);
    EXPECT_EQ(uploads[0].md5, api::ChecksumGenerator::checksumOfFile(file).hex);
    EXPECT_EQ(uploads[0].byteCount, QFileInfo(file.toLocalFile()).size());
    // Uploading into the library goes through a single CreateVideo operation.
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);

    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }))
        << "the notification server shows nothing";
    // Runs the action of the shown notification through dunstctl; the video's page must then open
    // in the fake workspace.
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
    // A file picked from disk is left in place after its window closes.
    EXPECT_TRUE(util::FileStore::fileExists(file));
}

TEST_F(UploadEndToEndTest, ARecordingHandedToTheUploadActionGoesIntoTheSeriesOfTheRecordLink)
{
    m_service.setSeriesNames({QStringLiteral("Onboarding"), QStringLiteral("Demos")}, 1);
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();

    // Handled before the upload action, the link's series_id decides the series the upload window
    // selects; the test expects it shown under the name the service gives series-2.
    m_coordinator->coordinator()->handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=series-2")));
    m_coordinator->proxy().perform(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    recorder::RecordingUploadViewModel& model = viewModelOf(*window);
    // The series list arrives asynchronously, so the name is read only once a selection exists.
    ASSERT_TRUE(support::waitFor([&] { return model.selectedSeries().has_value(); }));
    EXPECT_EQ(model.selectedSeriesName(), QStringLiteral("Demos"));
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));
    ASSERT_TRUE(support::waitFor([&] { return model.hasUploadedVideo(); }));

    // Into a series, the upload goes through one UploadVideoToSeries operation, with the link's
    // series id in its GraphQL variables.
    const auto requests = m_service.operationRequests(QStringLiteral("UploadVideoToSeries"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body)["variables"]["seriesId"].toString(),
        QStringLiteral("series-2"));
    // QList::value gives a default-constructed Upload when there is none, so a missing upload
    // fails the comparison instead of indexing out of range.
    EXPECT_EQ(m_service.uploads().value(0).md5, api::ChecksumGenerator::checksumOfFile(file).hex);
    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }));
    // Uploaded, the recording goes with its window.
    window->close();
    // Unlike a picked file, a recording handed to the upload action is deleted once its window
    // closes after the upload.
    EXPECT_TRUE(support::waitFor([&] { return !util::FileStore::fileExists(file); }));
}

TEST_F(UploadEndToEndTest, ARefusedPutIsToldAndTheRecordingIsKept)
{
    // Every PUT to the upload endpoint is answered 403 with an XML AccessDenied body.
    m_service.fail(
        Endpoint::upload, Fault {403, "<Error><Code>AccessDenied</Code></Error>", "application/xml"});
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();

    m_coordinator->proxy().perform(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    QObject* alert = window->rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_TRUE(support::waitFor([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    screenshot(*window, QStringLiteral("upload-end-to-end-refused"));
    EXPECT_TRUE(util::FileStore::fileExists(file));
    // At this point the failed upload has left the file in place and shown no notification.
    EXPECT_EQ(support::shownNotificationCount(), 0);

    // Closing asks first; the recording goes only when the user says so.
    QMetaObject::invokeMethod(alert, "accept");
    window->close();
    // Cancelling the question keeps both the window and the file.
    support::answerQuestion(QStringLiteral("Cancel"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(util::FileStore::fileExists(file));

    window->close();
    // Only the confirming answer deletes the recording.
    support::answerQuestion(QStringLiteral("Yes, close and delete recording"));
    EXPECT_TRUE(support::waitFor([&] { return !util::FileStore::fileExists(file); }));
}

// The service rotates refresh tokens; one lost answer makes the next refresh refused: the session has
// ended. The program forgets the sign-in, says why in the sign-in window, and keeps the recording.
TEST_F(UploadEndToEndTest, ASessionTheServiceNoLongerAcceptsEndsInTheSignInWindowAndTheRecordingIsKept)
{
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();
    m_coordinator->proxy().perform(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    // Waiting for the window's AllSeries request lets that fetch go out first. Any request after
    // the tokens expire needs a refresh, which the token endpoint then refuses with invalid_grant.
    ASSERT_TRUE(support::waitFor(
        [&] { return !m_service.operationRequests(QStringLiteral("AllSeries")).isEmpty(); }));
    m_service.expireAccessTokens();
    m_service.fail(Endpoint::token, {400, R"({"error":"invalid_grant"})"});

    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    ASSERT_TRUE(support::waitFor([] { return support::visibleView(QStringLiteral("Sign in")) != nullptr; }));
    QQuickView* signInWindow = support::visibleView(QStringLiteral("Sign in"));
    const QObject* message =
        signInWindow->rootObject()->findChild<QObject*>(QStringLiteral("failureMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(
        message->property("text").toString().startsWith(QStringLiteral("Your Tarnvik session has ended")));
    // The refused refresh clears the session, removes the stored sign-in once, closes the upload
    // window and keeps the file; no PUT was ever sent.
    EXPECT_EQ(m_coordinator->session(), nullptr);
    EXPECT_EQ(m_store.removals, 1);
    EXPECT_EQ(support::visibleView(file.fileName()), nullptr);
    EXPECT_TRUE(util::FileStore::fileExists(file));
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }));
    // Two frames, as in screenshot(), so that the picture shows the failure message and not the
    // state before it.
    EXPECT_TRUE(support::waitForFrame(*signInWindow) && support::waitForFrame(*signInWindow));
    support::saveScreenshot(QStringLiteral("upload-end-to-end-session-ended"));
    support::dunstctl({QStringLiteral("close-all")});
    ASSERT_TRUE(support::waitFor([] { return !support::notificationHistory().isEmpty(); }));
    // The notification's summary names the file in curly quotes.
    EXPECT_EQ(support::notificationHistory().first().first,
        QStringLiteral("\u201cScreen Recording.mp4\u201d was not uploaded"));
}

TEST_F(UploadEndToEndTest, AFileThatIsNoMovieIsRefusedInWordsBeforeTheServiceHearsOfIt)
{
    // A PNG picture saved under a movie's name: the message below names it a PNG despite the .mp4
    // ending.
    const QString picture = m_files.path(QStringLiteral("Screenshot.mp4"));
    QImage image(800, 450, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));
    signIn();

    uploadFileFromTheTray(QUrl::fromLocalFile(picture));
    QQuickView* window = uploadWindowOf(QUrl::fromLocalFile(picture));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("uploadButton")));

    QObject* alert = window->rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_TRUE(support::waitFor([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    EXPECT_EQ(window->rootObject()
                  ->findChild<QObject*>(QStringLiteral("errorMessage"))
                  ->property("text")
                  .toString(),
        QStringLiteral(
            "\u201cScreenshot.mp4\u201d is not a movie or a GIF, so it cannot be uploaded: it is a PNG "
            "picture."));
    // No CreateBlob request was made, so the file was refused before anything was sent for it.
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateBlob")).isEmpty());
    screenshot(*window, QStringLiteral("upload-end-to-end-not-a-movie"));
}

TEST_F(UploadEndToEndTest, ASeriesListThatCannotBeFetchedIsToldWhereTheSeriesIsChosen)
{
    const QUrl file = m_files.movie(QStringLiteral("Screen Recording.mp4"), 1);
    signIn();
    // From here on, every GraphQL request is answered 503.
    m_service.fail(Endpoint::graphql, Fault {503, "Service Unavailable", "text/plain"});

    m_coordinator->proxy().perform(AppAction::session(SessionAction::uploadRecording(file)));
    QQuickView* window = uploadWindowOf(file);
    ASSERT_NE(window, nullptr);
    const app::UploadWindowContent& content = contentOf(*window);
    // The failure is known to the window's content before the series segment is opened; clicking
    // that segment shows the failure text.
    ASSERT_TRUE(support::waitFor([&] { return !content.seriesFetchFailure().isEmpty(); }));
    ASSERT_TRUE(support::clickItem(*window, QStringLiteral("seriesSegment")));

    const QQuickItem* failure =
        window->rootObject()->findChild<QQuickItem*>(QStringLiteral("seriesFetchFailure"));
    ASSERT_TRUE(support::waitFor([&] { return failure->isVisible(); }));
    EXPECT_EQ(failure->property("text").toString(),
        QStringLiteral("The series could not be loaded: The server returned an error (503)."));
    // The failure is told only where the series is chosen; the error alert stays closed.
    EXPECT_FALSE(
        window->rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"))->property("opened").toBool());
    screenshot(*window, QStringLiteral("upload-end-to-end-series-failed"));
}
