/*
 * Posts a notification through the coordinator to a real notification server, using
 * FreedesktopNotificationCenter and the real main-thread scheduler, and clicks it with dunstctl.
 * The URL must reach the fake workspace, and no sooner than 180 ms after the click.
 */
#include "Platform/Desktop/FreedesktopNotificationCenter.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Util/Scheduler.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/FakeWindows.h"
#include "tests/support/Shell/ShellFixture.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

// A notification through the test environment's notification server; its click opens the URL.
TEST(NotificationClickTest, ClickingAPostedNotificationOpensItsUrlATenthOfASecondTwiceLater)
{
    // Clears whatever an earlier run left, so the count of one below is this notification.
    support::dunstctl({QStringLiteral("close-all")});
    support::FakeDesktop desktop;
    desktop.services.notificationCenter = std::make_unique<platform::FreedesktopNotificationCenter>();
    support::FakeWindowFactory windows;
    support::FakeSessionStore store;
    store.saved = std::make_shared<support::FakeSession>();
    support::FakeMediaAccess mediaAccess;
    app::AppCoordinator coordinator(
        {desktop.services, windows, store, util::MainThreadScheduler::shared(), mediaAccess},
        support::ShellFixture::testSettings());
    const QUrl video(QStringLiteral("https://acme.tarnvik.com/videos/7"));

    coordinator.proxy().perform(app::AppAction::displayNotification(QStringLiteral("Video uploaded!"),
        QStringLiteral("\"Demo\" has finished uploading to Tarnvik"), video));
    ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }))
        << "the notification server shows nothing";

    const auto clicked = std::chrono::steady_clock::now();
    // Invokes the default action of the notification on screen.
    support::dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    ASSERT_TRUE(support::waitFor([&] { return !desktop.workspace.openedUrls.isEmpty(); }));
    const auto opened = std::chrono::steady_clock::now();

    EXPECT_EQ(desktop.workspace.openedUrls, QList<QUrl>({video}));
    // Measured in real time, with the click and the open both taken from the steady clock.
    EXPECT_GE(opened - clicked, 180ms);
    // Flushes objects released during the test before it ends.
    support::ShellFixture::flushReleasedObjects();
}
