/*
 * Drives the sign-in coordinator of a started shell fixture with deep links and with its stop and
 * reopen calls. It checks that only a sign-in redirect reaches the sign-in window, and that shows
 * and closes are journaled in order.
 */
#include "Tarnvik/Shell/AuthCoordinator.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/ShellFixture.h"

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

class AuthCoordinatorTest : public support::ShellFixture {
protected:
    AuthCoordinatorTest()
    {
        // start() must run first, because it creates the sign-in window the fixture keeps as
        // signIn.
        start();
        signIn = windows.signInWindows.first();
    }

    QPointer<support::FakeSignInWindow> signIn;
};

} // namespace

TEST_F(AuthCoordinatorTest, OnlyTheSignInRedirectReachesTheSignInWindow)
{
    app::Coordinator& auth = *coordinator->coordinator();

    auth.handleURL(QUrl(QStringLiteral("tarnvik://record?series_id=42")));
    auth.handleURL(QUrl(QStringLiteral("https://acme.tarnvik.com/videos/7")));
    auth.handleURL(QUrl(QStringLiteral("tarnvik-macos://auth?code=1")));
    // Of these four links, the first two differ in kind or host and the third in scheme, so only
    // this one may reach the window. None may open a page or click the status item.
    auth.handleURL(QUrl(QStringLiteral("tarnvik://auth?code=secret&state=s")));

    EXPECT_EQ(signIn->redirects, QList<QUrl>({QUrl(QStringLiteral("tarnvik://auth?code=secret&state=s"))}));
    EXPECT_TRUE(desktop.workspace.openedUrls.isEmpty());
    EXPECT_EQ(desktop.statusItem->clickCount, 0);
}

TEST_F(AuthCoordinatorTest, StopClosesTheSignInWindowAndReopenShowsItAgainBeforeThat)
{
    app::Coordinator& auth = *coordinator->coordinator();
    signIn->close();
    auth.reopen();
    // One show comes from start() and one from reopen() after the close.
    EXPECT_EQ(signIn->showCount, 2);

    auth.stop();

    EXPECT_TRUE(auth.windowControllers().isEmpty());
    EXPECT_EQ(windows.journal, QStringList({"show signIn", "close signIn", "show signIn", "close signIn"}));
    // After stop() the coordinator holds no controllers, so reopen adds nothing to the journal.
    auth.reopen();
    EXPECT_EQ(windows.journal.size(), 4);
}
