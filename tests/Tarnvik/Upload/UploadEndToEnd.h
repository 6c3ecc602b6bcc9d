#pragma once

#include "Auth/ServiceAuthenticator.h"
#include "Auth/ServiceSession.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/Upload/UploadWindowContent.h"
#include "Util/Scheduler.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/RunTask.h"
#include "tests/support/ScreenRecorder/ScreenRecorderUser.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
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
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QQuickItem>
#include <QQuickView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnvik::testing {

// The summaries and bodies of the notifications the server has shown and closed, newest first.
inline QList<std::pair<QString, QString>> notificationHistory()
{
    QList<std::pair<QString, QString>> shown;
    const QJsonDocument history =
        QJsonDocument::fromJson(dunstctl({QStringLiteral("history")}).value_or(QString()).toUtf8());
    for (const QJsonValue& entry : history[QStringLiteral("data")][0].toArray())
        shown.append({entry[QStringLiteral("summary")][QStringLiteral("data")].toString(),
            entry[QStringLiteral("body")][QStringLiteral("data")].toString()});
    return shown;
}

// The signed-in application (after a sign-in through the redirect) with its real tray, windows and
// desktop layers in the test environment's session (X server, tray host, notification server), against
// the loopback service; settings and recordings in a folder of the test's own.
class UploadEndToEndTest : public ::testing::Test {
protected:
    UploadEndToEndTest()
    {
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, m_folder.filePath(QStringLiteral("config")));
        dunstctl({QStringLiteral("close-all")});
        dunstctl({QStringLiteral("history-clear")});
        // The browser that would show the sign-in page and the video: the test plays its part.
        auto workspace = std::make_unique<FakeWorkspace>();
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
        ShellFixture::flushReleasedObjects();
    }

    // "Get started", the service's page in the "browser", and its redirect handed to the program as the
    // desktop hands it a tarnvik: link.
    void signIn()
    {
        ASSERT_TRUE(waitFor([] { return visibleView(QStringLiteral("Sign in")) != nullptr; }));
        ASSERT_TRUE(clickItem(*visibleView(QStringLiteral("Sign in")), QStringLiteral("getStarted")));
        ASSERT_TRUE(waitFor([&] { return !m_workspace->openedUrls.isEmpty(); }));
        const QUrl callback =
            runTask(LoopbackTarnvikService::visitSignInPage(m_workspace->openedUrls.takeFirst()));
        ASSERT_EQ(callback.scheme(), QStringLiteral("tarnvik"));
        m_coordinator->coordinator()->handleURL(callback);
        ASSERT_TRUE(waitFor([&] {
            return std::dynamic_pointer_cast<auth::ServiceSession>(m_coordinator->session()) != nullptr;
        }));
    }

    // Chooses "Upload Video" in the tray's menu and picks the file in the dialog that opens.
    void uploadFileFromTheTray(const QUrl& file)
    {
        QAction* command = nullptr;
        ASSERT_TRUE(waitFor([&] {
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
            QFileDialog* dialog = visibleTopLevel<QFileDialog>();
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
        waitFor([&] { return (view = visibleView(file.fileName())) != nullptr; });
        return view;
    }

    static app::UploadWindowContent& contentOf(QQuickView& window)
    {
        return *qobject_cast<app::UploadWindowContent*>(
            window.rootObject()->property("model").value<QObject*>());
    }
    static recorder::RecordingUploadViewModel& viewModelOf(QQuickView& window)
    {
        return *contentOf(window).viewModel();
    }

    // The screen once the window has drawn what it shows now: the frame under way when the state
    // changed may still show the state before.
    static void screenshot(QQuickWindow& window, const QString& name)
    {
        EXPECT_TRUE(waitForFrame(window) && waitForFrame(window));
        saveScreenshot(name);
    }

    LoopbackTarnvikService m_service;
    UploadTestFiles m_files;
    QTemporaryDir m_folder;
    platform::DesktopServices m_desktop = platform::integration().makeDesktopServices(
        {QStringLiteral("41"), QStringLiteral("2.3"), m_folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/tarnvik-desktop")},
        util::MainThreadScheduler::shared());
    FakeWorkspace* m_workspace = nullptr;
    FakeMediaAccess m_mediaAccess;
    app::ShellWindowFactory m_windows {m_desktop, auth::ServiceAuthenticator::factory(),
        QStringLiteral("2.3"), QStringLiteral("41"),
        recorderServicesIn(m_mediaAccess, m_folder.filePath(QStringLiteral("data")))};
    FakeSessionStore m_store;
    app::ShellSettings m_settings = ShellFixture::testSettings();
    std::unique_ptr<app::AppCoordinator> m_coordinator;
};

} // namespace tarnvik::testing
