// The upload window as the shell opens it, against the loopback service: its layouts, the upload with
// its notification, saving a copy, and what closing does to the file.
#include "Recorder/Upload/PreviewPlayer.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/Upload/UploadWindowContent.h"
#include "Tarnvik/Upload/UploadWindowController.h"
#include "Util/FileStore.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Service/SessionFixture.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/ViewDriver.h"
#include "tests/support/Upload/Questions.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's count of the bytes allocated and not yet freed; g++ 12 ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::AppAction;
using app::UploadSource;
using app::UploadWindowController;
using recorder::RecorderDestination;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

// The bytes the program has allocated and not yet freed, as its allocator counts them (AddressSanitizer's
// own under the asan preset). Unlike the resident size, it drops as soon as memory is freed, whatever the
// allocator keeps for later.
qint64 heldHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer every allocation goes through the sanitizer's own allocator, so its
    // running total is read instead of glibc's statistics.
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    // mallinfo2 is glibc's variant with size_t fields, so totals above 2 GiB do not wrap as the
    // int fields of mallinfo would.
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in chunks handed out from the heap and hblkhd the bytes in separately
    // mapped blocks; a large allocation such as a decoded frame may be mapped on its own, so both
    // are summed.
    return qint64(info.uordblks + info.hblkhd);
#endif
}

// Each test gets a fresh loopback service, a session on it, a fake desktop and a factory that
// builds windows as the shell does; open() then puts one upload window on screen, and the helpers
// find its QML items by objectName. Members are built in declaration order, which m_session and
// m_factory rely on, since they read m_service and m_desktop.
class UploadWindowTest : public ::testing::Test {
protected:
    UploadWindowTest()
    {
        // Every action the window asks of the app lands here: display failures go to m_failures
        // and any other kind is taken as a notification, so m_notifications counts every
        // non-failure request, e.g. a save then an upload gives two.
        QObject::connect(&m_proxy, &app::AppProxy::requested, [this](const AppAction& action) {
            if (action.kind() == AppAction::Kind::displayFailure)
                m_failures.append(action.failure());
            else
                m_notifications.append(action.notification());
        });
    }

    ~UploadWindowTest() override
    {
        // Only a window still on screen needs tearing down; tests that close it themselves skip
        // this. The upload is cancelled and the window destroyed before the members go, m_service
        // last of all since it is declared first.
        if (m_controller && m_controller->window().isVisible()) {
            m_controller->viewModel().cancelUpload();
            m_controller->window().destroy();
        }
    }

    UploadWindowController& open(const QUrl& file, UploadSource source = UploadSource::recording,
        std::optional<RecorderDestination> destination = std::nullopt)
    {
        // The factory hands back a general window controller; the cast recovers the upload
        // controller so its view model, saver and window can be reached.
        m_controller = std::dynamic_pointer_cast<UploadWindowController>(
            m_factory.makeUploadWindow(m_session, m_proxy, file, source, std::move(destination)));
        // Each call of the close handler bumps m_closes, so a count of 0 after a close means the
        // window stayed, as when the user cancels the delete question.
        m_controller->setCloseHandler([this](app::WindowController&) { ++m_closes; });
        m_controller->showWindow();
        // Waiting for exposure lets later clicks and screen grabs land on a window that is really
        // shown; an EXPECT rather than an ASSERT lets open() still return its controller.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        return *m_controller;
    }

    QQuickView& window() const { return m_controller->window(); }
    const app::UploadWindowContent& content() const
    {
        // The controller's model is the upload content here, and the cast is what exposes
        // seriesFetchFailure() to the tests.
        return static_cast<const app::UploadWindowContent&>(m_controller->model());
    }
    QQuickItem* item(const char* name) const
    {
        // Searches every descendant of the QML root, not only direct children, and gives null when
        // no item has that objectName.
        return window().rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool isShown(const char* name) const
    {
        const QQuickItem* found = item(name);
        // False both when no item has the name and when it exists but is hidden, so items the
        // layout leaves out can be checked.
        return found && found->isVisible();
    }
    // Unlike isShown, the named item must exist: its text property is read straight off the
    // pointer.
    QString textOf(const char* name) const { return item(name)->property("text").toString(); }
    // The animated image inside the preview, once the window shows a GIF.
    QQuickItem* gifPreview() const
    {
        // findChildren walks the whole subtree under the preview, so the animated image is found
        // however deeply it is nested; a movie preview has none and gives null.
        const QList<QQuickItem*> items = item("preview")->findChildren<QQuickItem*>();
        const auto found = std::find_if(items.begin(), items.end(),
            [](const QQuickItem* candidate) { return candidate->inherits("QQuickAnimatedImage"); });
        return found == items.end() ? nullptr : *found;
    }

    bool uploadEnds()
    {
        // Polls the view model for up to 10 seconds and gives false if it is still uploading then.
        return QTest::qWaitFor([this] { return !m_controller->viewModel().isUploading(); }, 10000);
    }
    void upload()
    {
        // Clicks the button as a user would, then waits for the upload to end whether it succeeds
        // or fails, since only isUploading is watched.
        ASSERT_TRUE(support::clickItem(window(), QStringLiteral("uploadButton")));
        ASSERT_TRUE(uploadEnds());
    }
    // Closes the window as the user would, with the answer to the question before deleting, if any.
    void closeAnswering(const QString& answer)
    {
        // close() comes first so that the question, when the window asks one, is up for
        // answerQuestion to press the button named by answer.
        m_controller->close();
        support::answerQuestion(answer);
    }

    support::LoopbackTarnvikService m_service;
    // sessionOn needs m_service already built, which holds because m_service is declared just
    // above.
    std::shared_ptr<auth::ServiceSession> m_session = support::sessionOn(m_service);
    support::FakeDesktop m_desktop;
    // Declared after m_desktop because the factory takes its services at construction.
    app::ShellWindowFactory m_factory {m_desktop.services,
        support::FakeAuthenticator::factory(std::make_shared<support::FakeAuthenticator>()),
        QStringLiteral("2.3"), QStringLiteral("41")};
    app::AppProxy m_proxy;
    support::UploadTestFiles m_files;
    std::shared_ptr<UploadWindowController> m_controller;
    // Filled by the proxy connection in the constructor, in the order the window made its
    // requests.
    QList<AppAction::Notification> m_notifications;
    QList<app::FailureNotice> m_failures;
    int m_closes = 0;
    // Collects log output during each test; the save test reads its last line.
    support::ScopedLogCapture m_log;
};

} // namespace

TEST_F(UploadWindowTest, AMovieShowsItsPausedPreviewTheFormAndItsButtons)
{
    // The second argument is the size of the file written, 4096 bytes here.
    const QUrl file = m_files.recording(QStringLiteral("clip.final.mov"), 4096);
    open(file);

    EXPECT_EQ(window().title(), QStringLiteral("clip.final.mov"));
    // The title field drops only the last extension: "clip.final.mov" gives "clip.final", while
    // the window title keeps the whole name.
    EXPECT_EQ(textOf("titleField"), QStringLiteral("clip.final"));
    EXPECT_TRUE(isShown("destinationChoice"));
    EXPECT_EQ(textOf("librarySegment"), QStringLiteral("Upload video"));
    EXPECT_EQ(textOf("seriesSegment"), QStringLiteral("Add to series"));
    EXPECT_EQ(textOf("saveButton"), QStringLiteral("Save video locally"));
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Upload video"));
    EXPECT_FALSE(isShown("copyLinkButton"));
    EXPECT_FALSE(isShown("uploadProgress"));
    // The preview player is found by type, not name; its media source must be the very file
    // opened, and it starts paused.
    const auto* preview = window().rootObject()->findChild<recorder::PreviewPlayer*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->player(), nullptr);
    EXPECT_EQ(preview->player()->source(), file);
    EXPECT_FALSE(preview->isPlaying());
    // More than four distinct colours in the grab shows that the window painted real content
    // rather than a blank or flat surface.
    EXPECT_GT(support::colourCount(support::grabAndSave(window(), QStringLiteral("upload-window"))), 4);

    // The series part: the chooser waits for the list, which this channel has empty.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("seriesSegment")));
    EXPECT_TRUE(isShown("seriesChooser"));
    EXPECT_FALSE(isShown("titleRow"));
    // With an empty list there is nothing to pick, so the chooser is disabled and the upload
    // button, relabelled for posting, cannot be pressed.
    EXPECT_FALSE(item("seriesChooser")->isEnabled());
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Post video"));
    EXPECT_FALSE(item("uploadButton")->isEnabled());
}

TEST_F(UploadWindowTest, AnUpperCaseGifExtensionGivesTheGifLayoutAndWords)
{
    // The service lists one series before the window opens with a series destination.
    m_service.setSeriesNames({QStringLiteral("Demos")}, 10);
    // The file name is upper case, so recognising a GIF cannot depend on a lower-case extension;
    // even with a series destination, the GIF layout hides the destination choice and keeps the
    // title row.
    open(m_files.gif(QStringLiteral("Demo.GIF")), UploadSource::recording,
        RecorderDestination::series(QStringLiteral("series-1")));

    const QQuickItem* gif = gifPreview();
    ASSERT_NE(gif, nullptr) << "the preview shows no animated image";
    // Unlike the movie preview, which opens paused, the GIF preview is already playing.
    EXPECT_TRUE(gif->property("playing").toBool());
    EXPECT_FALSE(isShown("destinationChoice"));
    EXPECT_TRUE(isShown("titleRow"));
    EXPECT_EQ(textOf("saveButton"), QStringLiteral("Save GIF locally"));
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Upload GIF"));

    upload();

    // The service keeps GIFs under /gif/.
    EXPECT_TRUE(
        support::textsOf(window().rootObject()).contains(QStringLiteral("Gif uploaded successfully!")));
    // Exactly one notification: none is asked for on opening, only when the upload finishes.
    ASSERT_EQ(m_notifications.size(), 1);
    EXPECT_EQ(m_notifications[0].title, QStringLiteral("GIF uploaded!"));
    EXPECT_EQ(m_notifications[0].body, QStringLiteral("GIF has finished uploading to Tarnvik"));
    // One CreateVideo operation reached the service, so a GIF goes through the same video creation
    // as a movie.
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);
}

// However long the GIF, its preview holds only a few decoded frames: a minute of a full-screen GIF would
// otherwise take gigabytes, given back only when the window closed. Once the preview has shown every one of
// sixty frames, it holds less than eight frames' worth of memory more than after its first frames.
TEST_F(UploadWindowTest, AGifPreviewLetsGoOfTheFramesItHasShown)
{
    // A frame of 480 by 360 at four bytes a pixel is 691,200 bytes, so the limit of eight frames
    // is 5,529,600 bytes, while holding all sixty would take 41,472,000.
    constexpr QSize size(480, 360);
    constexpr int frames = 60;
    constexpr qint64 frameBytes = qint64(size.width()) * size.height() * 4;
    open(m_files.animatedGif(QStringLiteral("long.gif"), size, frames, 0.02));
    QQuickItem* gif = gifPreview();
    ASSERT_NE(gif, nullptr);
    // Checks that the decoder sees all sixty frames, so that 2 + frames changes below cover every
    // one.
    ASSERT_EQ(gif->property("frameCount").toInt(), frames);
    QSignalSpy shown(gif, SIGNAL(frameChanged()));
    // Two frame changes happen before measuring, so the baseline already includes what the first
    // frames cost; the frame wait then lets the current frame finish rendering before the heap is
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 2; }, 30'000));
    ASSERT_TRUE(support::waitForFrame(window()));
    const qint64 before = heldHeapBytes();

    // Every frame, drawn as it comes, and the first again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 2 + frames; }, 120'000));
    // As before the baseline, a rendered frame is awaited before the heap is read again.
    ASSERT_TRUE(support::waitForFrame(window()));

    const qint64 grown = heldHeapBytes() - before;
    // The message reports growth in frames, e.g. 1,382,400 bytes reads as 2 frames' worth.
    EXPECT_LT(grown, 8 * frameBytes) << "the preview holds " << double(grown) / double(frameBytes)
                                     << " frames' worth more after showing all " << frames;
}

// A GIF that asks to be played twice plays on without end, and is scaled to fit its preview without
// distortion, also in a larger window.
TEST_F(UploadWindowTest, AGifPreviewPlaysOnPastTheLoopsTheGifAsksForAndKeepsItsProportions)
{
    constexpr int frames = 4;
    constexpr QSize size(320, 90);
    open(m_files.animatedGif(QStringLiteral("twice.gif"), size, frames, 0.02, 1));
    QQuickItem* gif = gifPreview();
    ASSERT_NE(gif, nullptr);
    QSignalSpy shown(gif, SIGNAL(frameChanged()));

    // More than 16 frame changes is more than four passes over the four frames, past the two plays
    // the file asks for, and the image must still report playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() > 4 * frames; }, 60'000));
    EXPECT_TRUE(gif->property("playing").toBool());

    // Compares the painted image with its item: the aspect ratio is the GIF's, 320/90 ≈ 3.56
    // within 0.02; it fits inside the item, with half a pixel allowed for rounding; and it fills
    // the item in at least one direction, so it is scaled to fit rather than left at its own size
    // or stretched.
    const auto expectFitted = [&] {
        // An ASSERT here returns from the lambda only, so a failed frame wait skips the rest of
        // that call's checks.
        ASSERT_TRUE(support::waitForFrame(window()));
        const double paintedWidth = gif->property("paintedWidth").toReal();
        const double paintedHeight = gif->property("paintedHeight").toReal();
        ASSERT_GT(paintedHeight, 0);
        EXPECT_NEAR(paintedWidth / paintedHeight, double(size.width()) / size.height(), 0.02);
        EXPECT_LE(paintedWidth, gif->width() + 0.5);
        EXPECT_LE(paintedHeight, gif->height() + 0.5);
        EXPECT_TRUE(paintedWidth > gif->width() - 0.5 || paintedHeight > gif->height() - 0.5);
    };
    expectFitted();
    // The width before resizing; the wait below needs the item to grow past it before the second
    // check.
    const double smallerWidth = gif->width();
    // Growing the window by 400 by 300 pixels must widen the preview item, and the painted image
    // must follow.
    window().resize(window().width() + 400, window().height() + 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gif->width() > smallerWidth; }));
    expectFitted();
}

// A GIF of a whole screen opens its window at the preview's smallest size, as a movie does: the window
// and its buttons fit on the screen, and the GIF is scaled down into the preview.
TEST_F(UploadWindowTest, AFullScreenGifOpensAWindowThatFitsOnTheScreen)
{
    // Even for a 1920 by 1080 GIF of two frames, the window must fit the screen's available area.
    open(m_files.animatedGif(QStringLiteral("screen.gif"), QSize(1920, 1080), 2, 0.5));
    const QQuickItem* gif = gifPreview();
    ASSERT_NE(gif, nullptr);
    ASSERT_TRUE(support::waitForFrame(window()));

    const QRect screen = window().screen()->availableGeometry();
    EXPECT_LE(window().width(), screen.width());
    EXPECT_LE(window().height(), screen.height());
    const QQuickItem* uploadButton = item("uploadButton");
    // The upload button's bottom-right corner in scene coordinates must lie inside the window, so
    // the whole button is in view.
    const QPointF buttonEnd =
        uploadButton->mapToScene(QPointF(uploadButton->width(), uploadButton->height()));
    EXPECT_LE(buttonEnd.x(), window().width());
    EXPECT_LE(buttonEnd.y(), window().height());
    // The image fills the item's width and its height follows the GIF's ratio: an item 800 wide
    // paints 800 by 450, as 800 × 1080 / 1920 = 450.
    EXPECT_NEAR(gif->property("paintedWidth").toReal(), gif->width(), 0.5);
    EXPECT_NEAR(gif->property("paintedHeight").toReal(), gif->width() * 1080 / 1920, 1.0);
    support::grabAndSave(window(), QStringLiteral("upload-window-full-screen-gif"));
}

// A plain test with no fixture: uploadFinishedNotification is called directly with a video that
// has only its URL set.
TEST(UploadNotificationTest, OnlyAPathThatBeginsWithGifMakesAGifNotification)
{
    // Only a path whose first segment is exactly "gif" in lower case counts; "GIF", or a "gif"
    // further down the path, gives the video words.
    const std::pair<const char*, const char*> cases[] = {
        {"https://acme.tarnvik.com/gif/7", "GIF"},
        {"https://acme.tarnvik.com/GIF/7", "Video"},
        {"https://acme.tarnvik.com/v/7", "Video"},
        {"https://acme.tarnvik.com/videos/gif/7", "Video"},
    };
    for (const auto& [url, kind] : cases) {
        SCOPED_TRACE(url);
        api::Video video;
        video.url = QUrl(QString::fromUtf8(url));
        const AppAction action = UploadWindowController::uploadFinishedNotification(video);
        // The kind word opens both the title and the body, and the URL passes through unchanged.
        EXPECT_EQ(action.notification().title, QString::fromUtf8(kind) + QStringLiteral(" uploaded!"));
        EXPECT_EQ(action.notification().body,
            QString::fromUtf8(kind) + QStringLiteral(" has finished uploading to Tarnvik"));
        EXPECT_EQ(action.notification().url, video.url);
    }
}

TEST_F(UploadWindowTest, AfterTheUploadTheLinkAndCopyLinkTakeTheUploadButtonsPlace)
{
    // Uploads are slowed so the 128 KiB file is still on its way when progress passes 0.1 and the
    // uploading layout can be checked and grabbed.
    m_service.throttleUploads(32 * 1024);
    open(m_files.recording(QStringLiteral("clip.mov"), 128 * 1024));

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("uploadButton")));
    // While uploading, the progress shows in place of the form and the upload button is disabled,
    // so a second upload cannot be started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_controller->viewModel().uploadProgress() > 0.1; }));
    EXPECT_TRUE(isShown("uploadProgress"));
    EXPECT_FALSE(isShown("uploadForm"));
    EXPECT_FALSE(item("uploadButton")->isEnabled());
    support::grabAndSave(window(), QStringLiteral("upload-window-uploading"));
    ASSERT_TRUE(uploadEnds());

    // The link the view model holds; the shown text, the notification's URL, the clipboard and the
    // opened URL are all compared with it.
    const QUrl link = m_controller->viewModel().uploadedVideoUrl();
    EXPECT_TRUE(
        support::textsOf(window().rootObject()).contains(QStringLiteral("Video uploaded successfully!")));
    EXPECT_EQ(textOf("videoLink"), link.toString());
    EXPECT_TRUE(isShown("copyLinkButton"));
    EXPECT_TRUE(isShown("saveButton"));
    EXPECT_FALSE(isShown("uploadButton"));
    EXPECT_FALSE(isShown("uploadForm"));
    support::grabAndSave(window(), QStringLiteral("upload-window-uploaded"));
    ASSERT_EQ(m_notifications.size(), 1);
    EXPECT_EQ(m_notifications[0].title, QStringLiteral("Video uploaded!"));
    EXPECT_EQ(m_notifications[0].body, QStringLiteral("Video has finished uploading to Tarnvik"));
    EXPECT_EQ(m_notifications[0].url, link);

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("copyLinkButton")));
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // The clipboard carries the link both as a URL list and as plain text.
    EXPECT_EQ(clipboard->urls(), QList<QUrl>({link}));
    EXPECT_EQ(clipboard->text(), link.toString());

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("videoLink")));
    // Clicking the link asks the desktop to open it, and the fake desktop records each URL it is
    // asked to open.
    EXPECT_EQ(m_desktop.workspace.openedUrls, QList<QUrl>({link}));
}

TEST_F(UploadWindowTest, APickedFileHasNoSaveButtonAndClosesAtOnceKeepingTheFile)
{
    const QUrl file = m_files.recording(QStringLiteral("holiday.mp4"), 4096);
    // A chosen file is the user's own, so there is nothing to save: the save button stays hidden
    // before and after the upload.
    open(file, UploadSource::chosenFile);
    EXPECT_FALSE(isShown("saveButton"));
    upload();
    EXPECT_FALSE(isShown("saveButton"));

    // The close is checked at once, with no wait: no question is asked and the close handler has
    // already run.
    m_controller->close();

    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(support::visibleTopLevel<QMessageBox>(), nullptr);
    EXPECT_TRUE(util::FileStore::fileExists(file));
}

TEST_F(UploadWindowTest, AFailedUploadShowsItsErrorAndTheFormAgain)
{
    // The upload endpoint answers with a 403 and an XML error body.
    m_service.fail(
        Endpoint::upload, Fault {403, "<Error><Code>AccessDenied</Code></Error>", "application/xml"});
    open(m_files.recording(QStringLiteral("clip.mov"), 4096));

    upload();

    // A popup: no item of its own.
    QObject* alert = window().rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_NE(alert, nullptr);
    // The alert may become visible only after the upload ends, so its visible property is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    EXPECT_FALSE(textOf("errorMessage").isEmpty());
    // After the failure the form and an enabled upload button come back, so the user can try
    // again, and no notification is sent.
    EXPECT_TRUE(isShown("uploadForm"));
    EXPECT_TRUE(item("uploadButton")->isEnabled());
    EXPECT_TRUE(m_notifications.isEmpty());
    support::grabAndSave(window(), QStringLiteral("upload-window-failed"));

    // Accepting the alert clears the view model's error.
    QMetaObject::invokeMethod(alert, "accept");
    EXPECT_FALSE(m_controller->viewModel().hasErrorInfo());
}

TEST_F(UploadWindowTest, AnUnsavedRecordingIsDeletedOnlyOnceTheUserSaysSo)
{
    const QUrl file = m_files.recording(QStringLiteral("clip.mov"), 4096);
    open(file);

    // Cancelling the question keeps everything: the window stays, the close handler does not run
    // and the recording stays.
    closeAnswering(QStringLiteral("Cancel"));
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(m_closes, 0);
    EXPECT_TRUE(util::FileStore::fileExists(file));

    m_controller->close();
    // The question appears asynchronously, so the test waits for a visible message box before
    // reading its texts.
    ASSERT_TRUE(QTest::qWaitFor([] { return support::visibleTopLevel<QMessageBox>() != nullptr; }));
    const QMessageBox* question = support::visibleTopLevel<QMessageBox>();
    EXPECT_EQ(question->text(), QStringLiteral("Are you sure you want to cancel?"));
    EXPECT_EQ(question->informativeText(),
        QStringLiteral("You have not saved or uploaded your recording. If you cancel, your recording will be "
                       "deleted. This cannot be undone."));
    // The default button is the deleting one, so pressing Return in the question would delete the
    // recording.
    EXPECT_EQ(question->defaultButton()->text(), QStringLiteral("Yes, close and delete recording"));
    support::answerQuestion(QStringLiteral("Yes, close and delete recording"));

    // Closing and deleting follow the answer asynchronously, so both are polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_closes == 1; }));
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !util::FileStore::fileExists(file); }));
}

TEST_F(UploadWindowTest, AnUploadedRecordingClosesWithoutAskingAndIsDeleted)
{
    const QUrl file = m_files.recording(QStringLiteral("clip.mov"), 4096);
    open(file);
    upload();

    // An uploaded recording needs no question: the close handler runs at once and the recording's
    // deletion is polled for below.
    m_controller->close();

    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(support::visibleTopLevel<QMessageBox>(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !util::FileStore::fileExists(file); }));
}

TEST_F(UploadWindowTest, SavedCopiesAreAnnouncedNeverReplaceAFileAndLetTheRecordingGo)
{
    const QUrl file = m_files.recording(QStringLiteral("clip.mov"), 4096);
    open(file);

    // The dialog asks for a place, with the name filled in.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("saveButton")));
    // The save dialog is a top-level widget dialog found by type; the test fills its directory and
    // name fields rather than typing.
    ASSERT_TRUE(QTest::qWaitFor([] { return support::visibleTopLevel<QFileDialog>() != nullptr; }));
    QFileDialog* dialog = support::visibleTopLevel<QFileDialog>();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save recording"));
    EXPECT_EQ(
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("clip.mov"));
    const QString first = m_files.path(QStringLiteral("first copy.mov"));
    dialog->setDirectory(QFileInfo(first).path());
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(first).fileName());
    // Accepted through the meta-object system; both the saved URL and the end of saving are
    // awaited before the notification is read.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_controller->saver().savedFileUrl().has_value(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_controller->saver().isSaving(); }));

    ASSERT_EQ(m_notifications.size(), 1);
    EXPECT_EQ(m_notifications[0].title, QStringLiteral("Recording saved!"));
    // The body names the directory of the copy, and the URL points at the copy itself.
    EXPECT_EQ(
        m_notifications[0].body, QStringLiteral("Recording has been saved to ") + QFileInfo(first).path());
    EXPECT_EQ(m_notifications[0].url, QUrl::fromLocalFile(first));

    // Over a file that is there: nothing is replaced, nothing announced, the user is told.
    const QString taken = m_files.path(QStringLiteral("taken.mov"));
    // The destination exists before the copy, so the saver must refuse to write over it.
    m_files.recording(QStringLiteral("taken.mov"), 4096);
    // runTask drives the copy to completion; the refusal shows as the view model's error and a log
    // line, with no new notification, and the saved URL stays the first copy.
    support::runTask(m_controller->saver().copy(QUrl::fromLocalFile(taken)));
    EXPECT_EQ(QFileInfo(taken).size(), 4096);
    EXPECT_EQ(m_notifications.size(), 1);
    EXPECT_EQ(m_controller->saver().savedFileUrl(), QUrl::fromLocalFile(first));
    EXPECT_EQ(m_controller->viewModel().errorTitle(), QStringLiteral("Error saving recording"));
    EXPECT_TRUE(m_log.texts().constLast().contains(QStringLiteral("moving file from ")));
    // The error is cleared so the next copy starts without it.
    m_controller->viewModel().clearErrorInfo();

    const QString second = m_files.path(QStringLiteral("second copy.mov"));
    // A second copy to a free name succeeds, is announced again and becomes the saved URL.
    support::runTask(m_controller->saver().copy(QUrl::fromLocalFile(second)));
    EXPECT_EQ(m_notifications.size(), 2);
    EXPECT_EQ(m_controller->saver().savedFileUrl(), QUrl::fromLocalFile(second));

    // A saved recording closes without asking; the recording is deleted while both copies remain.
    m_controller->close();

    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(support::visibleTopLevel<QMessageBox>(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !util::FileStore::fileExists(file); }));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

// A picked file stays the user's: closing its window neither deletes it nor stops its upload.
TEST_F(UploadWindowTest, APickedFilesUploadGoesOnAfterItsWindowHasClosed)
{
    // Slowed uploads keep the 64 KiB file in flight when the window closes.
    m_service.throttleUploads(32 * 1024);
    const QUrl file = m_files.recording(QStringLiteral("holiday.mp4"), 64 * 1024);
    UploadWindowController& controller = open(file, UploadSource::chosenFile);
    // The test keeps its own shared pointer to the view model, so it can follow the upload after
    // the window has closed.
    const std::shared_ptr<recorder::RecordingUploadViewModel> viewModel =
        controller.viewModel().shared_from_this();
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("uploadButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->uploadProgress() > 0.0; }));

    // Closing mid-upload: the close handler runs, and the upload is watched for up to 20 seconds
    // to end with an uploaded video and one CreateVideo.
    controller.close();

    EXPECT_EQ(m_closes, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->isUploading(); }, 20'000));
    EXPECT_TRUE(viewModel->hasUploadedVideo());
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);
    // The chosen file is still there after the upload ends.
    EXPECT_TRUE(util::FileStore::fileExists(file));
}

// Closing the window of a saved recording while it uploads: the upload goes on to its notification, and
// the recording goes only once the upload no longer reads it.
TEST_F(UploadWindowTest, ClosingASavedRecordingWhileItUploadsLetsTheUploadFinishBeforeTheRecordingGoes)
{
    // At the throttled rate, 256 KiB keeps the upload running after the close.
    m_service.throttleUploads(64 * 1024);
    const QUrl file = m_files.recording(QStringLiteral("clip.mov"), 256 * 1024);
    UploadWindowController& controller = open(file);
    // A copy is saved first, so closing asks no question and the recording is still due for
    // deletion; the save also brings the first of the two notifications checked at the end.
    support::runTask(controller.saver().copy(QUrl::fromLocalFile(m_files.path(QStringLiteral("copy.mov")))));
    const std::shared_ptr<recorder::RecordingUploadViewModel> viewModel =
        controller.viewModel().shared_from_this();
    std::optional<bool> fileExistedWhenTheUploadEnded;
    // Records, at the first state change seen while not uploading, whether the recording still
    // existed; the test needs that to be true, so deletion must wait for the upload.
    QObject::connect(viewModel.get(), &recorder::RecordingUploadViewModel::stateChanged, [&] {
        if (!fileExistedWhenTheUploadEnded && !viewModel->isUploading())
            fileExistedWhenTheUploadEnded = util::FileStore::fileExists(file);
    });
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("uploadButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->uploadProgress() > 0.0; }));

    controller.close();
    // Dropping the fixture's reference means the destructor finds no controller and cancels
    // nothing.
    m_controller.reset();

    EXPECT_EQ(m_closes, 1);
    // The recording must disappear within 20 seconds, once the upload that read it has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !util::FileStore::fileExists(file); }, 20'000));
    EXPECT_EQ(fileExistedWhenTheUploadEnded, true);
    EXPECT_TRUE(viewModel->hasUploadedVideo());
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);
    // Two notifications, the save's and then the upload's, and no failures.
    ASSERT_EQ(m_notifications.size(), 2);
    EXPECT_EQ(m_notifications[1].title, QStringLiteral("Video uploaded!"));
    EXPECT_TRUE(m_failures.isEmpty());
}

TEST_F(UploadWindowTest, AnUploadThatFailsAfterItsWindowClosedIsToldInWords)
{
    m_service.throttleUploads(64 * 1024);
    const QUrl file = m_files.recording(QStringLiteral("holiday.mp4"), 128 * 1024);
    UploadWindowController& controller = open(file, UploadSource::chosenFile);
    const std::shared_ptr<recorder::RecordingUploadViewModel> viewModel =
        controller.viewModel().shared_from_this();
    // The upload endpoint is set to answer 403 only once the window is open.
    m_service.fail(
        Endpoint::upload, Fault {403, "<Error><Code>AccessDenied</Code></Error>", "application/xml"});
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("uploadButton")));

    // The window closes right after the upload starts, so the failure can reach the user only
    // through the proxy.
    controller.close();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewModel->isUploading(); }, 20'000));
    // The failure arrives as one display-failure action naming the file in curly quotes, with the
    // HTTP status in its reason, and the chosen file is kept.
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_EQ(m_failures[0].title, QStringLiteral("\u201choliday.mp4\u201d was not uploaded"));
    EXPECT_EQ(m_failures[0].reason, QStringLiteral("The server returned an error (403)."));
    EXPECT_TRUE(util::FileStore::fileExists(file));
}

TEST_F(UploadWindowTest, TheLinkShownIsTheLinkCopied)
{
    // QJsonObject hands out copies, so the URL is changed by taking each nested object out,
    // editing it and writing it back: down through data, createVideoFromDirectUpload and video,
    // then up again.
    QJsonObject answer = support::LoopbackTarnvikService::cannedAnswer(QStringLiteral("CreateVideo"));
    const QString encoded = QStringLiteral("https://acme.tarnvik.com/v/caf%C3%A9%20demo%3F");
    QJsonObject payload =
        answer[QStringLiteral("data")][QStringLiteral("createVideoFromDirectUpload")].toObject();
    QJsonObject video = payload[QStringLiteral("video")].toObject();
    video[QStringLiteral("url")] = encoded;
    payload[QStringLiteral("video")] = video;
    QJsonObject data = answer[QStringLiteral("data")].toObject();
    data[QStringLiteral("createVideoFromDirectUpload")] = payload;
    answer[QStringLiteral("data")] = data;
    // answerNext makes the service reply with this object to the next CreateVideo.
    m_service.answerNext(QStringLiteral("CreateVideo"), answer);
    open(m_files.recording(QStringLiteral("clip.mov"), 4096));

    upload();
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("copyLinkButton")));

    // The shown and the copied link are the percent-encoded string exactly as the service sent it,
    // not a decoded form.
    EXPECT_EQ(textOf("videoLink"), encoded);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), encoded);
}

TEST_F(UploadWindowTest, AFileThatIsNoMovieIsRefusedInWordsAndNothingIsSent)
{
    // A PNG written under an .mp4 name, so the refusal must come from the file's content, not its
    // extension.
    const QString picture = m_files.path(QStringLiteral("screenshot.mp4"));
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));
    open(QUrl::fromLocalFile(picture), UploadSource::chosenFile);

    upload();

    QObject* alert = window().rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    EXPECT_EQ(textOf("errorMessage"),
        QStringLiteral(
            "\u201cscreenshot.mp4\u201d is not a movie or a GIF, so it cannot be uploaded: it is a PNG "
            "picture."));
    // Neither a CreateBlob operation nor an upload request reached the service.
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateBlob")).isEmpty());
    EXPECT_TRUE(m_service.requests(Endpoint::upload).isEmpty());
    support::grabAndSave(window(), QStringLiteral("upload-window-not-a-movie"));
}

TEST_F(UploadWindowTest, ASeriesListThatCannotBeFetchedIsToldWhereTheSeriesIsChosenAndNowhereElse)
{
    // The GraphQL endpoint fails with a 503, so the series list cannot be fetched when the window
    // opens.
    m_service.fail(Endpoint::graphql, Fault {503, "Service Unavailable", "text/plain"});
    open(m_files.recording(QStringLiteral("clip.mov"), 4096));
    // The content records the fetch failure; waiting for it means the fetch has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content().seriesFetchFailure().isEmpty(); }));

    // The window has taken the model's error: it is not put up again.
    EXPECT_FALSE(m_controller->viewModel().hasErrorInfo());
    QObject* alert = window().rootObject()->findChild<QObject*>(QStringLiteral("errorAlert"));
    EXPECT_FALSE(alert->property("visible").toBool());
    // The failure line stays hidden while the library segment is chosen.
    EXPECT_FALSE(isShown("seriesFetchFailure"));

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("seriesSegment")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("seriesFetchFailure"); }));
    EXPECT_EQ(textOf("seriesFetchFailure"),
        QStringLiteral("The series could not be loaded: The server returned an error (503)."));
    EXPECT_FALSE(alert->property("visible").toBool());
    // The window grows to show the line: the buttons stay in sight.
    ASSERT_TRUE(support::waitForFrame(window()) && support::waitForFrame(window()));
    const QQuickItem* uploadButton = item("uploadButton");
    // The bottom edge of the upload button, mapped into the scene, must not pass the window's
    // height.
    EXPECT_LE(uploadButton->mapToScene(QPointF(0, uploadButton->height())).y(), window().height());
    support::grabAndSave(window(), QStringLiteral("upload-window-series-failed"));

    // Any other error is still put up, and the line stays where the series is chosen.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("librarySegment")));
    // GraphQL is set to fail again, so the upload itself meets an error.
    m_service.fail(Endpoint::graphql, Fault {503, "Service Unavailable", "text/plain"});
    upload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alert->property("visible").toBool(); }));
    EXPECT_EQ(alert->property("title").toString(), QStringLiteral("Error uploading video"));
    // Closing the alert clears the model's error, which is polled for; the series line must still
    // be there on returning to the series segment.
    QMetaObject::invokeMethod(alert, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_controller->viewModel().hasErrorInfo(); }));
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("seriesSegment")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isShown("seriesFetchFailure"); }));
}

TEST_F(UploadWindowTest, AGifNeverHearsOfASeriesListThatFailed)
{
    // A fault given without a content type; the GIF window's series fetch still fails and is
    // recorded in its content.
    m_service.fail(Endpoint::graphql, Fault {503, R"({"error":"unavailable"})"});
    open(m_files.gif(QStringLiteral("loop.gif")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content().seriesFetchFailure().isEmpty(); }));
    // Lets queued events run, so any alert or line the failure might bring up would already show.
    QCoreApplication::processEvents();

    EXPECT_FALSE(window()
                     .rootObject()
                     ->findChild<QObject*>(QStringLiteral("errorAlert"))
                     ->property("visible")
                     .toBool());
    // A GIF has no series choice, so the failure line stays hidden and no alert is raised.
    EXPECT_FALSE(isShown("seriesFetchFailure"));
}

TEST_F(UploadWindowTest, ARecordingWhoseSessionEndedIsKeptWhenItsWindowClosesAndTheUserLearnsWhere)
{
    const QUrl file = m_files.recording(QStringLiteral("clip.mov"), 4096);
    open(file);
    // Tokens expire and their refresh is refused with invalid_grant, so the upload leaves the
    // session unauthorized.
    m_service.expireAccessTokens();
    m_service.fail(Endpoint::token, {400, R"({"error":"invalid_grant"})"});
    upload();
    ASSERT_TRUE(m_session->isUnauthorized());

    // Closing asks nothing and keeps the recording, though it was neither saved nor uploaded.
    m_controller->close();

    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(support::visibleTopLevel<QMessageBox>(), nullptr);
    // A deletion would have run as the window closed: no upload reads the file any more.
    EXPECT_TRUE(util::FileStore::fileExists(file));
    // The user learns this as a notification, not a failure: the title names the file, the body
    // the directory where it is kept, and the URL points at the file.
    ASSERT_EQ(m_notifications.size(), 1);
    EXPECT_EQ(m_notifications[0].title, QStringLiteral("\u201cclip.mov\u201d was not uploaded"));
    EXPECT_EQ(m_notifications[0].body,
        QStringLiteral(
            "Your Tarnvik session ended before it was uploaded. The file is kept in %1; sign in again "
            "and choose Upload Video to upload it.")
            .arg(QFileInfo(file.toLocalFile()).path()));
    EXPECT_EQ(m_notifications[0].url, file);
}
