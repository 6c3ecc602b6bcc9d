// The whole upload through the program's own windows and desktop layers, in the test environment's
// session (X server, tray host, notification server), against the loopback service: sign-in through the
// redirect, a file from the tray's upload command or handed to the coordinator's upload action, the
// upload with its progress, the notification and its click.
#include "Api/Digest/ChecksumGenerator.h"
#include "Auth/ServiceAuthenticator.h"
#include "Auth/ServiceSession.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/Upload/UploadWindowContent.h"
#include "Util/FileStore.h"
#include "Util/Scheduler.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/ViewDriver.h"
#include "tests/support/Upload/Questions.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using app::AppAction;
using app::SessionAction;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;

namespace {

QQuickView* visibleViewTitled(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* view = qobject_cast<QQuickView*>(window);
            view && view->isVisible() && view->title() == title)
            return view;
    }
    return nullptr;
}

// The summaries and bodies of the notifications the server has shown and closed, newest first.
QList<std::pair<QString, QString>> notificationHistory()
{
    QList<std::pair<QString, QString>> shown;
    const QJsonDocument history =
        QJsonDocument::fromJson(support::dunstctl({QStringLiteral("history")}).value_or(QString()).toUtf8());
    for (const QJsonValue& entry : history[QStringLiteral("data")][0].toArray())
        shown.append({entry[QStringLiteral("summary")][QStringLiteral("data")].toString(),
            entry[QStringLiteral("body")][QStringLiteral("data")].toString()});
    return shown;
}

class UploadEndToEndTest : public ::testing::Test {
protected:
    UploadEndToEndTest()
    {
        support::dunstctl({QStringLiteral("close-all")});
        support::dunstctl({QStringLiteral("history-clear")});
        // The browser that would show the sign-in page and the video: the test plays its part.
        auto workspace = std::make_unique<support::FakeWorkspace>();
        m_workspace = workspace.get();
        m_desktop.workspace = std::move(workspace);
        m_settings.currentStage = [this] { return m_service.stage(); };
        m_settings.oauthConfig = [this] { return m_service.oauthConfig(); };
        m_coordinator =
            std::make_unique<app::AppCoordinator>(app::ShellServices {m_desktop, m_windows, m_store,
                                                      util::MainThreadScheduler::shared(), m_mediaAccess},
                m_settings);
    }

    ~UploadEndToEndTest() override
    {
        m_coordinator.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    // "Get started", the service's page in the "browser", and its redirect handed to the program as the
    // desktop hands it a tarnvik: link.
    void signIn()
    {
        ASSERT_TRUE(support::waitFor([] { return visibleViewTitled(QStringLiteral("Sign in")) != nullptr; }));
        ASSERT_TRUE(
            support::clickItem(*visibleViewTitled(QStringLiteral("Sign in")), QStringLiteral("getStarted")));
        ASSERT_TRUE(support::waitFor([&] { return !m_workspace->openedUrls.isEmpty(); }));
        const QUrl callback = support::runTask(
            support::LoopbackTarnvikService::visitSignInPage(m_workspace->openedUrls.takeFirst()));
        ASSERT_EQ(callback.scheme(), QStringLiteral("tarnvik"));
        m_coordinator->coordinator()->handleURL(callback);
        ASSERT_TRUE(support::waitFor([&] {
            return std::dynamic_pointer_cast<auth::ServiceSession>(m_coordinator->session()) != nullptr;
        }));
    }

    // Chooses "Upload Video" in the tray's menu and picks the file in the dialog that opens.
    void uploadFileFromTheTray(const QUrl& file)
    {
        QAction* command = nullptr;
        ASSERT_TRUE(support::waitFor([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* menu = qobject_cast<QMenu*>(widget)) {
                    for (QAction* action : menu->actions()) {
                        if (action->text() == u"Upload Video")
                            command = action;
                    }
                }
            }
            return command != nullptr;
        }));
        // The dialog runs its own loop until it is answered.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QFileDialog* dialog = support::visibleTopLevel<QFileDialog>();
            if (!dialog)
                return;
            answer.stop();
            dialog->setDirectory(QFileInfo(file.toLocalFile()).path());
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file.fileName());
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        answer.start(20);
        command->trigger();
    }

    QQuickView* uploadWindowOf(const QUrl& file)
    {
        QQuickView* view = nullptr;
        support::waitFor([&] { return (view = visibleViewTitled(file.fileName())) != nullptr; });
        return view;
    }

    static recorder::RecordingUploadViewModel& viewModelOf(QQuickView& window)
    {
        return *qobject_cast<app::UploadWindowContent*>(
            window.rootObject()->property("model").value<QObject*>())
                    ->viewModel();
    }

    // The screen once the window has drawn what it shows now.
    static void screenshot(QQuickWindow& window, const QString& name)
    {
        QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
        window.update();
        EXPECT_TRUE(drawn.wait(5000));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    support::LoopbackTarnvikService m_service;
    support::UploadTestFiles m_files;
    QTemporaryDir m_folder;
    platform::DesktopServices m_desktop = platform::makeDesktopServices(
        {QStringLiteral("41"), QStringLiteral("2.3"), m_folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/tarnvik-desktop")},
        util::MainThreadScheduler::shared());
    support::FakeWorkspace* m_workspace = nullptr;
    app::ShellWindowFactory m_windows {
        m_desktop, auth::ServiceAuthenticator::factory(), QStringLiteral("2.3"), QStringLiteral("41")};
    support::FakeSessionStore m_store;
    support::FakeMediaAccess m_mediaAccess;
    app::ShellSettings m_settings = support::ShellFixture::testSettings();
    std::unique_ptr<app::AppCoordinator> m_coordinator;
};

} // namespace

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
    ASSERT_TRUE(support::waitFor([] { return !notificationHistory().isEmpty(); }));
    EXPECT_EQ(notificationHistory().first(),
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
