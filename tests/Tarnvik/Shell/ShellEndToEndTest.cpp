/*
 * Runs the shell end to end on the real desktop layers. The first test builds the desktop services
 * and the coordinator inside the test process against a fake service on loopback, then checks the
 * tray icon, the sign-in window and the tray menu through screen grabs. The next two tests launch
 * the program as a child process, once on a private X server with no tray host and once against an
 * instance channel the test claims itself. The last test checks that each screen's display ID
 * leads back to that screen. Screenshots are saved next to the test binary.
 */
#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "Platform/Desktop/TrayStatusItem.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/WindowKit/Screens.h"
#include "Util/Scheduler.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/TrayMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// Returns the first visible top-level window whose title matches exactly, or nullptr. It is polled
// through waitFor until a window appears.
QWindow* visibleWindowTitled(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title() == title)
            return window;
    }
    return nullptr;
}

} // namespace

// The shell with the real desktop layers, in the test environment's session with its tray host.
TEST(ShellEndToEndTest, TheApplicationStartsInTheTrayWithTheSignedOutMenu)
{
    QTemporaryDir folder;
    support::FakeTarnvikService service;
    // An appcast with an empty channel answers the update check that runs at start.
    service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"),
        {200, "application/xml", "<rss version=\"2.0\"><channel/></rss>"});
    platform::DesktopServices desktop = platform::integration().makeDesktopServices(
        {QStringLiteral("41"), QStringLiteral("2.3"), folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/tarnvik-desktop")},
        util::MainThreadScheduler::shared());
    app::ShellWindowFactory windows(desktop,
        support::FakeAuthenticator::factory(std::make_shared<support::FakeAuthenticator>()),
        QStringLiteral("2.3"), QStringLiteral("41"));
    support::FakeSessionStore store;
    support::FakeMediaAccess mediaAccess;
    app::ShellSettings settings = support::ShellFixture::testSettings();
    // Both feeds point at the loopback service, so no update request leaves the machine. Only the
    // release path is served here.
    settings.releaseFeedUrl = service.url(QStringLiteral("/release/appcast.xml"));
    settings.betaFeedUrl = service.url(QStringLiteral("/beta/appcast.xml"));
    auto coordinator = std::make_unique<app::AppCoordinator>(
        app::ShellServices {desktop, windows, store, util::MainThreadScheduler::shared(), mediaAccess},
        settings);
    // qobject_cast gives nullptr when the status item is not the platform tray item, and the
    // ASSERT stops the test in that case.
    auto* item = qobject_cast<platform::TrayStatusItem*>(coordinator->statusMenu().statusItem());
    ASSERT_NE(item, nullptr);

    // The valid geometry is needed too, because the icon rectangle is later cut out of a screen
    // grab.
    ASSERT_TRUE(support::waitFor([&] { return item->isInTray() && item->iconGeometry().isValid(); }))
        << "the icon never reached the tray host";
    // With no saved session the start shows a "Sign in" window. The test waits for it before it
    // opens the menu.
    ASSERT_TRUE(support::waitFor([] { return visibleWindowTitled(QStringLiteral("Sign in")) != nullptr; }));
    // A real click on the icon; made again where the icon moved to when the tray host rearranged it.
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_TRUE(support::openTrayMenu(*coordinator));
    // Read after opening, so it is the place where the icon was clicked, not where it first
    // appeared.
    const QRect icon = item->iconGeometry();

    QStringList titles;
    // Separators are listed as "-", so an unexpected separator would make the comparison below
    // fail.
    for (const QAction* action : support::openMenu()->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, QStringList({"Sign in", "Check for Updates\u2026", "Quit"}));
    // The menu is on screen once its place shows something else than before the click.
    const QRect menuArea = support::openMenu()->geometry();
    QImage screen;
    // Grabs repeatedly until the menu's rectangle both differs from the grab taken before the
    // click and holds more than two colours. The last grab stays in screen so it can be saved and
    // checked for the icon.
    EXPECT_TRUE(support::waitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.copy(menuArea) != before.copy(menuArea)
            && support::distinctColours(screen.copy(menuArea)) > 2;
    })) << "no menu drawn";
    screen.save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("application-in-tray.png")));
    // Uses the same grab, so the icon and the menu are checked on one frame.
    EXPECT_GT(support::distinctColours(screen.copy(icon)), 2) << "no icon drawn in the tray";
    // The automatic update check at start went to the release feed.
    EXPECT_TRUE(support::waitFor(
        [&] { return service.requests(QStringLiteral("/release/appcast.xml")).size() == 1; }));

    // The menu is hidden before the coordinator is destroyed, and released objects are flushed so
    // nothing from this test outlives it.
    support::openMenu()->hide();
    coordinator.reset();
    support::ShellFixture::flushReleasedObjects();
}

// The real program on an X server of the test's own, where no tray host runs.
TEST(ShellEndToEndTest, WithoutATrayHostTheMenuOpensAsAPopupAtStart)
{
    support::ProgramXServer server;
    // An empty display name means the private X server did not come up.
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    support::ApplicationProcess application(server.display());

    application.start({});

    ASSERT_TRUE(support::waitFor([&] { return !server.popupWindows().isEmpty(); }))
        << "no popup menu appeared; the program's state: " << application.process().state()
        << ", exit code: " << application.process().exitCode();
    const QRect popup = server.popupWindows().first();
    // The signed-out menu has three entries, so the popup is expected to be at least 48 pixels
    // tall (3 × 16).
    EXPECT_GE(popup.height(), 3 * 16);
    // Near the top right corner, where a tray menu drops down.
    EXPECT_GT(popup.center().x(), 1280 / 2);
    EXPECT_LT(popup.center().y(), 800 / 2);
    QImage screen;
    EXPECT_TRUE(support::waitFor([&] {
        screen = server.screenshot();
        return !screen.isNull() && support::distinctColours(screen.copy(popup)) > 2;
    })) << "the popup draws nothing";
    screen.save(QDir(QCoreApplication::applicationDirPath())
                    .filePath(QStringLiteral("application-without-tray.png")));
    // Showing the popup must not end the program.
    EXPECT_EQ(application.process().state(), QProcess::Running);
}

// A second launch with a URL, as the desktop's URL handler starts it, hands the URL over and ends.
TEST(ShellEndToEndTest, ASecondLaunchHandsItsUrlOrAReopenToTheRunningInstanceAndEnds)
{
    support::ApplicationProcess second;
    // The test claims the channel in the child's runtime folder first, so the launched program
    // finds a primary already there and acts as a secondary.
    platform::LocalSocketInstanceChannel running(second.runtimeFolder());
    ASSERT_EQ(running.claim({}), platform::InstanceChannel::Role::primary);
    QSignalSpy opened(&running, &platform::InstanceChannel::openUrlsRequested);
    QSignalSpy reopened(&running, &platform::InstanceChannel::reopenRequested);

    second.start({QStringLiteral("tarnvik://record?series_id=42")});

    // Exit code 0 within 30 seconds, and exactly one open request carrying the launch URL
    // unchanged.
    EXPECT_EQ(second.waitForExit(30s), 0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().value<QList<QUrl>>(),
        QList<QUrl>({QUrl(QStringLiteral("tarnvik://record?series_id=42"))}));

    // A fresh runtime folder and no arguments, so the handover is a reopen rather than a list of
    // URLs.
    support::ApplicationProcess third;
    platform::LocalSocketInstanceChannel alsoRunning(third.runtimeFolder());
    ASSERT_EQ(alsoRunning.claim({}), platform::InstanceChannel::Role::primary);
    QSignalSpy thirdReopened(&alsoRunning, &platform::InstanceChannel::reopenRequested);
    third.start({});
    EXPECT_EQ(third.waitForExit(30s), 0);
    EXPECT_EQ(thirdReopened.size(), 1);
}

// Screens are known by their RandR output, as the capture of a display knows them.
TEST(ShellEndToEndTest, EveryScreenHasADisplayNumberThatFindsItAgain)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        // Every screen must yield an ID, and looking that ID up must return the same QScreen
        // pointer.
        const std::optional<quint32> id = app::Screens::displayID(*screen);
        ASSERT_TRUE(id);
        EXPECT_EQ(app::Screens::screenWithDisplayID(*id), screen);
    }
    // An ID that no screen has must give nullptr.
    EXPECT_EQ(app::Screens::screenWithDisplayID(0xdeadbeef), nullptr);
}
