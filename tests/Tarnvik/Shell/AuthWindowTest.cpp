/*
 * Tests the sign-in window made by the shell window factory, driving its QML view with clicks and
 * keys against a fake desktop and a fake authenticator. Pressing Get started opens an
 * authorization page; the helper reads that page's state back to build the redirect a browser
 * would send. handleRedirect passes a matching code to the authenticator, and the session that
 * results reaches the session handler. Refused redirects, failed exchanges and a desktop that
 * opens no browser are read back from named QML items, the captured log, standard output and
 * grabbed pictures.
 */
#include "Platform/Desktop/WebAuthenticationSession.h"
#include "Tarnvik/Shell/AuthWindowController.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Tarnvik/Shell/SignInFailure.h"
#include "Util/StandardOutput.h"
#include "Util/UrlExtensions.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

class AuthWindowTest : public ::testing::Test {
protected:
    AuthWindowTest()
    {
        // A production stage with a client id and secret set, so Get started can build a page; an
        // empty config is tested further down.
        const auth::Stage stage {auth::Stage::Environment::production};
        // The factory returns a general window controller; the cast gives the tests the
        // controller's own calls, such as handleRedirect and signIn.
        controller = std::dynamic_pointer_cast<app::AuthWindowController>(
            factory.makeSignInWindow(stage, QStringLiteral("Tarnvik Desktop/2.3 (41)"),
                stage.oauthConfig(QStringLiteral("id"), QStringLiteral("secret"), {})));
        // Every session the controller hands out is kept, so a test can check that exactly one
        // arrives, or none.
        controller->setSessionHandler(
            [this](std::shared_ptr<auth::Session> session) { sessions.append(session); });
        controller->showWindow();
        // Clicks and key presses need an exposed window, so each test starts only once the window
        // is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    QQuickView& window() { return controller->window(); }
    // Finds a QML item by objectName anywhere under the root; gives null when no item has that
    // name.
    QQuickItem* item(const char* name)
    {
        return window().rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // Presses "Get started" and answers as the browser would, with the given query after "tarnvik://auth?".
    void signInWithRedirect(const QString& query)
    {
        // An ASSERT inside a void helper returns only from the helper, so the calling test carries
        // on after a failure here.
        ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));
        ASSERT_EQ(desktop.workspace.openedUrls.size(), 1);
        // This is the state the opened page carries; the controller accepts a redirect only if it
        // echoes this value.
        const QString state = *util::queryItem(desktop.workspace.openedUrls.first(), u"state");
        controller->handleRedirect(QUrl(QStringLiteral("tarnvik://auth?")
            + QString(query).replace(
                QStringLiteral("{state}"), QString::fromLatin1(QUrl::toPercentEncoding(state)))));
    }

    void waitUntilNotLoading()
    {
        // Sleeping once before the first check lets the exchange switch isLoading on before the
        // loop could see it off. After that it polls every millisecond until loading ends.
        const auto waiting = [&]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(1ms);
            while (controller->signIn().isLoading())
                co_await QCoro::sleepFor(1ms);
        };
        // Blocks until the wait is over, so the caller sees the finished exchange.
        support::runTask(waiting());
    }

    support::FakeDesktop desktop;
    // Shared with the factory, so tests can set its failure and read its callbacks and session.
    std::shared_ptr<support::FakeAuthenticator> authenticator =
        std::make_shared<support::FakeAuthenticator>();
    app::ShellWindowFactory factory {desktop.services, support::FakeAuthenticator::factory(authenticator),
        QStringLiteral("2.3"), QStringLiteral("41")};
    std::shared_ptr<app::AuthWindowController> controller;
    QList<std::shared_ptr<auth::Session>> sessions;
    // Collects log lines for the test's lifetime; tests read them through texts().
    support::ScopedLogCapture log;
};

} // namespace

TEST_F(AuthWindowTest, ShowsThePictureTheHeadlineAndGetStarted)
{
    EXPECT_EQ(window().title(), QStringLiteral("Sign in"));
    EXPECT_GE(window().width(), 450);
    EXPECT_GE(window().height(), 600);

    const QImage picture = support::grabAndSave(window(), QStringLiteral("sign-in-window"));

    // More than sixteen colours means something was drawn over a blank background.
    EXPECT_GT(support::colourCount(picture), 16) << "the window draws nothing";
    const QStringList texts = support::textsOf(window().rootObject());
    // The headline's words are separate text items, so each is looked for on its own.
    for (const char* expected : {"Your", "video", "hub", "Get started"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(item("spinner")->isVisible());
    EXPECT_TRUE(item("getStarted")->isEnabled());
}

TEST_F(AuthWindowTest, GetStartedOpensTheSignInPageAndTheRedirectSignsIn)
{
    // Counts isLoading changes; the exchange must switch it on once and off once.
    QSignalSpy loading(&controller->signIn(), &app::SignIn::isLoadingChanged);

    signInWithRedirect(QStringLiteral("code=secret-code&state={state}"));
    waitUntilNotLoading();

    const QUrl page = desktop.workspace.openedUrls.first();
    EXPECT_EQ(util::queryItem(page, u"client_id"), QStringLiteral("test"));
    ASSERT_EQ(authenticator->callbacks.size(), 1);
    EXPECT_EQ(util::queryItem(authenticator->callbacks.first(), u"code"), QStringLiteral("secret-code"));
    EXPECT_EQ(sessions, QList<std::shared_ptr<auth::Session>>({authenticator->session}));
    // Exactly two changes, true then false: loading starts with the exchange and ends when the
    // session arrives.
    ASSERT_EQ(loading.size(), 2);
    EXPECT_TRUE(loading[0][0].toBool());
    EXPECT_FALSE(loading[1][0].toBool());
}

TEST_F(AuthWindowTest, ARedirectWithoutThisSignInsStateIsRefused)
{
    // The state here differs from the page's, and the next redirect carries none. Both are refused
    // and logged, hence two log lines mentioning state.
    signInWithRedirect(QStringLiteral("code=forged&state=guessed"));
    controller->handleRedirect(QUrl(QStringLiteral("tarnvik://auth?code=forged")));
    support::runTask([]() -> QCoro::Task<> { co_await QCoro::sleepFor(10ms); }());

    EXPECT_TRUE(authenticator->callbacks.isEmpty());
    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(log.texts().filter(QStringLiteral("state")).size(), 2);
    // The pending auth session outlives both refusals, so the real redirect could still follow.
    EXPECT_NE(controller->authSession(), nullptr);
}

TEST_F(AuthWindowTest, ARefusedExchangeIsLoggedAndTheButtonWorksAgain)
{
    // Makes the fake exchange throw this text; the window logs it under authenticating.
    authenticator->failure = QStringLiteral("the service refused the code");

    signInWithRedirect(QStringLiteral("code=old&state={state}"));
    waitUntilNotLoading();

    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(log.texts().filter(QStringLiteral("authenticating")),
        QStringList({"[AuthWindowController] *** Error: authenticating: the service refused the code"}));
    EXPECT_TRUE(item("getStarted")->isEnabled());
    // The code travels inside the redirect URL, and no log line may contain it.
    for (const QString& line : log.texts())
        EXPECT_FALSE(line.contains(QStringLiteral("code=old"))) << line.toStdString();
}

TEST_F(AuthWindowTest, WhileLoadingTheButtonIsOffAndShowsTheSpinner)
{
    // Setting the flag by hand shows the loading look without starting an exchange.
    controller->signIn().setIsLoading(true);

    EXPECT_FALSE(item("getStarted")->isEnabled());
    EXPECT_TRUE(item("spinner")->isVisible());
    support::grabAndSave(window(), QStringLiteral("sign-in-window-loading"));
}

TEST_F(AuthWindowTest, WithoutABrowserTheSignInEndsAtOnceAndTheButtonStaysUsable)
{
    // The fake workspace now fails to open any URL, giving this reason.
    desktop.workspace.failure = QStringLiteral("no application of the desktop opened the page");

    const util::StandardOutputCapture printed;
    // The failure is handled before clickItem returns, so the reason is already printed and
    // loading already off when the checks run.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));

    EXPECT_EQ(printed.lines(),
        QStringList({"[SignInViewController] signing in: no application of the desktop opened the page"}));
    EXPECT_FALSE(controller->signIn().isLoading());
    EXPECT_TRUE(item("getStarted")->isEnabled());
}

TEST_F(AuthWindowTest, WithoutABrowserTheWindowSaysSoAndOffersTheAddressToCopy)
{
    desktop.workspace.failure = QStringLiteral("no application of the desktop opened the page");

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));

    EXPECT_TRUE(item("failureMessage")->isVisible());
    EXPECT_EQ(item("failureMessage")->property("text").toString(),
        QStringLiteral(
            "Tarnvik couldn't open your web browser. To sign in, open this address in a browser:"));
    ASSERT_TRUE(item("pageAddress")->isVisible());
    // Parsed in StrictMode, so the shown text must be a valid URL, not just look like one.
    const QUrl address(item("pageAddress")->property("text").toString(), QUrl::StrictMode);
    // Without its query, the shown address equals the authenticator's authorization URL. The query
    // is checked item by item, and its state must be the current auth session's.
    EXPECT_EQ(
        address.adjusted(QUrl::RemoveQuery), authenticator->authorizationUrl().adjusted(QUrl::RemoveQuery));
    EXPECT_EQ(util::queryItem(address, u"client_id"), QStringLiteral("test"));
    EXPECT_EQ(util::queryItem(address, u"state"), controller->authSession()->state());
    support::grabAndSave(window(), QStringLiteral("sign-in-window-without-browser"));

    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("copyPageAddress")));
    // The clipboard gets the fully encoded form, so pasting it into a browser sends the same
    // request.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address.toString(QUrl::FullyEncoded));
    EXPECT_TRUE(item("getStarted")->isEnabled());

    // With a browser, the next press clears what the last one said.
    desktop.workspace.failure.reset();
    // The failed press left openedUrls empty, so a single entry means this press opened the page.
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));
    EXPECT_FALSE(item("failureMessage")->isVisible());
    EXPECT_FALSE(item("pageAddress")->isVisible());
    EXPECT_EQ(desktop.workspace.openedUrls.size(), 1);
}

// The user opens the address the window shows in a browser of their own (or asks the page for its link)
// and hands the redirect to the program: it signs in.
TEST_F(AuthWindowTest, WithoutABrowserTheRedirectOfTheAddressOpenedByHandSignsIn)
{
    desktop.workspace.failure = QStringLiteral("no application of the desktop opened the page");
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));
    const QUrl address(item("pageAddress")->property("text").toString(), QUrl::StrictMode);
    // The address must carry a state, because the redirect below has to echo it.
    ASSERT_TRUE(util::queryItem(address, u"state"));

    controller->handleRedirect(QUrl(QStringLiteral("tarnvik://auth?code=by-hand&state=")
        + QString::fromLatin1(QUrl::toPercentEncoding(*util::queryItem(address, u"state")))));
    waitUntilNotLoading();

    ASSERT_EQ(authenticator->callbacks.size(), 1);
    EXPECT_EQ(util::queryItem(authenticator->callbacks.first(), u"code"), QStringLiteral("by-hand"));
    EXPECT_EQ(sessions, QList<std::shared_ptr<auth::Session>>({authenticator->session}));
    // A redirect built from the shown address is accepted, so nothing is logged as ignored.
    EXPECT_TRUE(log.texts().filter(QStringLiteral("ignoring a sign-in redirect")).isEmpty());
}

TEST_F(AuthWindowTest, AFailedExchangeShowsItsReasonInWordsAndTheButtonWorksAgain)
{
    // Each case pairs an error kind and the text the fake throws with what the window must show.
    struct Case {
        auth::AuthErrorKind kind;
        QString thrown;
        QString shown;
    };
    // A failed sign-in shows its thrown text unchanged, while the other kinds get fixed wording.
    const QString unreachable =
        QStringLiteral("Couldn't sign in to Tarnvik: Could not connect to the server.");
    const Case cases[] = {
        {auth::AuthErrorKind::signInRefused, QStringLiteral("refused: invalid_grant"),
            "Tarnvik couldn't sign you in: the Tarnvik service didn't accept the sign-in. It may have taken "
            "too long; press Get started to try again."},
        {auth::AuthErrorKind::signInFailed, unreachable, unreachable},
        {auth::AuthErrorKind::unavailable, QStringLiteral("unavailable: the exchange"),
            "This version of Tarnvik can't finish signing in yet: it cannot exchange the sign-in with the "
            "Tarnvik service."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(int(testCase.kind));
        authenticator->failure = testCase.thrown;
        authenticator->failureKind = testCase.kind;
        // Cleared so that signInWithRedirect finds exactly one opened page in each round.
        desktop.workspace.openedUrls.clear();

        signInWithRedirect(QStringLiteral("code=old&state={state}"));
        waitUntilNotLoading();

        // The message shows but the page address does not, since the browser did open. The button
        // and spinner are back to idle.
        EXPECT_TRUE(item("failureMessage")->isVisible());
        EXPECT_EQ(item("failureMessage")->property("text").toString(), testCase.shown);
        EXPECT_FALSE(item("pageAddress")->isVisible());
        EXPECT_TRUE(item("getStarted")->isEnabled());
        EXPECT_FALSE(item("spinner")->isVisible());
    }
    support::grabAndSave(window(), QStringLiteral("sign-in-window-exchange-failed"));
    // No round produced a session, because every exchange threw.
    EXPECT_TRUE(sessions.isEmpty());
}

TEST(SignInFailureTest, AnErrorOfAnotherKindIsShownWithItsOwnText)
{
    // What a service client throws that is not the sign-in's own error still reaches the user.
    struct ForeignError final : std::exception {
        // A plain std::exception rather than an auth error.
        const char* what() const noexcept override { return "the viewer query failed (HTTP 502)"; }
    };
    // exchangeFailed puts the foreign text into a general sentence that ends with a request to try
    // again.
    EXPECT_EQ(app::SignInFailure::exchangeFailed(ForeignError()),
        QStringLiteral(
            "Tarnvik couldn't sign you in: the viewer query failed (HTTP 502). Please try again."));
}

TEST_F(AuthWindowTest, WithoutAnOAuthClientTheWindowSaysSoAndOpensNoPage)
{
    const auth::Stage stage {auth::Stage::Environment::production};
    auto unconfigured = std::dynamic_pointer_cast<app::AuthWindowController>(factory.makeSignInWindow(
        stage, QStringLiteral("Tarnvik Desktop/2.3 (41)"), stage.oauthConfig({}, {}, {})));
    unconfigured->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unconfigured->window()));

    ASSERT_TRUE(support::clickItem(unconfigured->window(), QStringLiteral("getStarted")));

    const auto* message =
        unconfigured->window().rootObject()->findChild<QQuickItem*>(QStringLiteral("failureMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->property("text").toString().startsWith(
        QStringLiteral("Signing in isn't set up in this copy of Tarnvik")));
    EXPECT_TRUE(desktop.workspace.openedUrls.isEmpty());
    // Loading never started, so nothing is left spinning.
    EXPECT_FALSE(unconfigured->signIn().isLoading());
}

TEST_F(AuthWindowTest, ReturnPressesGetStartedUnlessItIsOff)
{
    // Return and Enter each press the button, so two pages open. While loading, the button is off
    // and Return opens nothing.
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_EQ(desktop.workspace.openedUrls.size(), 1);
    QTest::keyClick(&window(), Qt::Key_Enter);
    EXPECT_EQ(desktop.workspace.openedUrls.size(), 2);

    controller->signIn().setIsLoading(true);
    QTest::keyClick(&window(), Qt::Key_Return);
    EXPECT_EQ(desktop.workspace.openedUrls.size(), 2);
}

TEST_F(AuthWindowTest, EscapeClosesTheWindow)
{
    int closes = 0;
    // Counts calls to the close handler; a single Escape must give exactly one.
    controller->setCloseHandler([&](app::WindowController&) { ++closes; });

    QTest::keyClick(&window(), Qt::Key_Escape);

    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(AuthWindowTest, KeyboardFocusOnTheButtonIsVisible)
{
    const QQuickItem* ring = item("focusRing");
    ASSERT_NE(ring, nullptr);
    // The ring stays hidden until focus arrives from the keyboard.
    EXPECT_FALSE(ring->isVisible());

    // Tab away from the button and back to it: focus that came from the keyboard shows.
    QTest::keyClick(&window(), Qt::Key_Tab);
    // The first Tab may land on another item first, so one more Tab is allowed to reach the
    // button.
    if (!item("getStarted")->hasActiveFocus())
        QTest::keyClick(&window(), Qt::Key_Tab);

    EXPECT_TRUE(item("getStarted")->hasActiveFocus());
    EXPECT_TRUE(ring->isVisible());
    support::grabAndSave(window(), QStringLiteral("sign-in-window-focus"));
}

TEST_F(AuthWindowTest, TheCardStaysAtTheBottomWithItsButtonCentredAtEverySizeTheWindowAllows)
{
    // The window allows 450x600 up to 1000x1000; the loop checks both ends and one size in
    // between.
    EXPECT_EQ(window().minimumSize(), QSize(450, 600));
    EXPECT_EQ(window().maximumSize(), QSize(1000, 1000));
    for (const QSize size : {QSize(450, 600), QSize(1000, 1000), QSize(700, 640)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window().resize(size);
        // Waits until the root item has taken the new size before measuring.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window().rootObject()->size() == QSizeF(size); }));

        const QQuickItem* card = item("card");
        // The card reaches 16 past the window's bottom edge: at height 600 it ends at 616.
        EXPECT_DOUBLE_EQ(card->y() + card->height(), size.height() + 16.0);
        EXPECT_DOUBLE_EQ(card->width(), size.width());
        const QQuickItem* button = item("getStarted");
        // The button's centre, mapped to scene coordinates, must lie within a pixel of the
        // horizontal middle and in the lower half of the window.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        EXPECT_NEAR(centre.x(), size.width() / 2.0, 1.0);
        EXPECT_GT(centre.y(), size.height() / 2.0);
        EXPECT_LT(centre.y(), size.height());
    }
    support::grabAndSave(window(), QStringLiteral("sign-in-window-resized"));
}
