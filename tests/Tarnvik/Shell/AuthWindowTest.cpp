#include "Platform/Desktop/WebAuthenticationSession.h"
#include "Tarnvik/Shell/AuthWindowController.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Util/UrlExtensions.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/ViewDriver.h"

#include <QCoro/QCoroTimer>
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
        const auth::Stage stage {auth::Stage::Environment::production};
        controller = std::dynamic_pointer_cast<app::AuthWindowController>(
            factory.makeSignInWindow(stage, QStringLiteral("Tarnvik Desktop/2.3 (41)"),
                stage.oauthConfig(QStringLiteral("id"), QStringLiteral("secret"), {})));
        controller->setSessionHandler(
            [this](std::shared_ptr<auth::Session> session) { sessions.append(session); });
        controller->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    QQuickView& window() { return controller->window(); }
    QQuickItem* item(const char* name)
    {
        return window().rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // Presses "Get started" and answers as the browser would, with the given query after "tarnvik://auth?".
    void signInWithRedirect(const QString& query)
    {
        ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));
        ASSERT_EQ(desktop.workspace.openedUrls.size(), 1);
        const QString state = *util::queryItem(desktop.workspace.openedUrls.first(), u"state");
        controller->handleRedirect(QUrl(QStringLiteral("tarnvik://auth?")
            + QString(query).replace(
                QStringLiteral("{state}"), QString::fromLatin1(QUrl::toPercentEncoding(state)))));
    }

    void waitUntilNotLoading()
    {
        const auto waiting = [&]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(1ms);
            while (controller->signIn().isLoading())
                co_await QCoro::sleepFor(1ms);
        };
        support::runTask(waiting());
    }

    support::FakeDesktop desktop;
    std::shared_ptr<support::FakeAuthenticator> authenticator =
        std::make_shared<support::FakeAuthenticator>();
    app::ShellWindowFactory factory {desktop.services, support::FakeAuthenticator::factory(authenticator),
        QStringLiteral("2.3"), QStringLiteral("41")};
    std::shared_ptr<app::AuthWindowController> controller;
    QList<std::shared_ptr<auth::Session>> sessions;
    support::ScopedLogCapture log;
};

} // namespace

TEST_F(AuthWindowTest, ShowsThePictureTheHeadlineAndGetStarted)
{
    EXPECT_EQ(window().title(), QStringLiteral("Sign in"));
    EXPECT_GE(window().width(), 450);
    EXPECT_GE(window().height(), 600);

    const QImage picture = support::grabAndSave(window(), QStringLiteral("sign-in-window"));

    EXPECT_GT(support::colourCount(picture), 16) << "the window draws nothing";
    const QStringList texts = support::textsOf(window().rootObject());
    for (const char* expected : {"Your", "video", "hub", "Get started"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(item("spinner")->isVisible());
    EXPECT_TRUE(item("getStarted")->isEnabled());
}

TEST_F(AuthWindowTest, GetStartedOpensTheSignInPageAndTheRedirectSignsIn)
{
    QSignalSpy loading(&controller->signIn(), &app::SignIn::isLoadingChanged);

    signInWithRedirect(QStringLiteral("code=secret-code&state={state}"));
    waitUntilNotLoading();

    const QUrl page = desktop.workspace.openedUrls.first();
    EXPECT_EQ(util::queryItem(page, u"client_id"), QStringLiteral("test"));
    ASSERT_EQ(authenticator->callbacks.size(), 1);
    EXPECT_EQ(util::queryItem(authenticator->callbacks.first(), u"code"), QStringLiteral("secret-code"));
    EXPECT_EQ(sessions, QList<std::shared_ptr<auth::Session>>({authenticator->session}));
    ASSERT_EQ(loading.size(), 2);
    EXPECT_TRUE(loading[0][0].toBool());
    EXPECT_FALSE(loading[1][0].toBool());
}

TEST_F(AuthWindowTest, ARedirectWithoutThisSignInsStateIsRefused)
{
    signInWithRedirect(QStringLiteral("code=forged&state=guessed"));
    controller->handleRedirect(QUrl(QStringLiteral("tarnvik://auth?code=forged")));
    support::runTask([]() -> QCoro::Task<> { co_await QCoro::sleepFor(10ms); }());

    EXPECT_TRUE(authenticator->callbacks.isEmpty());
    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(log.texts().filter(QStringLiteral("state")).size(), 2);
    EXPECT_NE(controller->authSession(), nullptr);
}

TEST_F(AuthWindowTest, ARefusedExchangeIsLoggedAndTheButtonWorksAgain)
{
    authenticator->failure = QStringLiteral("the service refused the code");

    signInWithRedirect(QStringLiteral("code=old&state={state}"));
    waitUntilNotLoading();

    EXPECT_TRUE(sessions.isEmpty());
    EXPECT_EQ(log.texts().filter(QStringLiteral("authenticating")),
        QStringList({"[AuthWindowController] *** Error: authenticating: the service refused the code"}));
    EXPECT_TRUE(item("getStarted")->isEnabled());
    for (const QString& line : log.texts())
        EXPECT_FALSE(line.contains(QStringLiteral("code=old"))) << line.toStdString();
}

TEST_F(AuthWindowTest, WhileLoadingTheButtonIsOffAndShowsTheSpinner)
{
    controller->signIn().setIsLoading(true);

    EXPECT_FALSE(item("getStarted")->isEnabled());
    EXPECT_TRUE(item("spinner")->isVisible());
    support::grabAndSave(window(), QStringLiteral("sign-in-window-loading"));
}

TEST_F(AuthWindowTest, WithoutABrowserTheSignInEndsAtOnceAndTheButtonStaysUsable)
{
    desktop.workspace.failure = QStringLiteral("no application of the desktop opened the page");

    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(support::clickItem(window(), QStringLiteral("getStarted")));
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "[SignInViewController] signing in: no application of the desktop opened the page\n");
    EXPECT_FALSE(controller->signIn().isLoading());
    EXPECT_TRUE(item("getStarted")->isEnabled());
}
