/*
 * Tests the browser sign-in session against a fake workspace, which records the URLs it is asked
 * to open or fails with a set reason. Each session gets the sign-in page, the callback scheme and
 * a completion that the helpers below count and record into. start() opens the page with a state
 * added to its query. handleCallback() then sorts incoming URLs by scheme and state: it completes
 * the sign-in for a matching redirect and reports any later one as already completed.
 */
#include "Platform/Desktop/WebAuthenticationSession.h"

#include "Util/UrlExtensions.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/QtPrinters.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using Result = platform::WebAuthenticationSession::CallbackResult;

namespace {

const QUrl signInPage(
    QStringLiteral("https://tarnvik.com/oauth/channels?client_id=abc&redirect_uri=tarnvik://auth"));

// calls counts every invocation, so a second completion is visible; url and error hold only the
// latest call's arguments.
struct Completion {
    int calls = 0;
    std::optional<QUrl> url;
    std::optional<QString> error;
};

platform::WebAuthenticationSession::Completion recordInto(Completion& completion)
{
    // Captures the record by reference, so the Completion must outlive the session.
    return [&completion](std::optional<QUrl> url, std::optional<QString> error) {
        ++completion.calls;
        completion.url = std::move(url);
        completion.error = std::move(error);
    };
}

QUrl callback(const QString& query)
{
    return QUrl(QStringLiteral("tarnvik://auth?") + query);
}

} // namespace

TEST(WebAuthenticationSessionTest, OpensTheSignInPageWithARandomStateInTheBrowser)
{
    support::FakeWorkspace workspace;
    Completion completion;
    platform::WebAuthenticationSession session(
        workspace, signInPage, QStringLiteral("tarnvik"), recordInto(completion));
    // A second session on the same page, so the test can check that the state differs between
    // sessions.
    platform::WebAuthenticationSession other(
        workspace, signInPage, QStringLiteral("tarnvik"), recordInto(completion));

    session.start();

    ASSERT_EQ(workspace.openedUrls.size(), 1);
    const QUrl opened = workspace.openedUrls.first();
    EXPECT_EQ(util::queryItem(opened, u"client_id"), QStringLiteral("abc"));
    EXPECT_EQ(util::queryItem(opened, u"state"), session.state());
    EXPECT_GE(session.state().size(), 43);
    EXPECT_NE(session.state(), other.state());
    EXPECT_EQ(completion.calls, 0);
}

TEST(WebAuthenticationSessionTest, OnlyARedirectCarryingTheStateCompletesTheSignIn)
{
    support::FakeWorkspace workspace;
    Completion completion;
    platform::WebAuthenticationSession session(
        workspace, signInPage, QStringLiteral("tarnvik"), recordInto(completion));
    session.start();
    // Percent-encodes the state before putting it into query text, so any reserved characters in
    // it cannot change how the URL is parsed.
    const QString state = QString::fromLatin1(QUrl::toPercentEncoding(session.state()));

    // Right query but an https address: not the callback scheme, so the URL is not treated as a
    // callback at all.
    EXPECT_EQ(session.handleCallback(QUrl(QStringLiteral("https://evil.example/auth?code=1&state=") + state)),
        Result::notACallback);
    // A missing state and a wrong state are both mismatches, and neither one completes.
    EXPECT_EQ(session.handleCallback(callback(QStringLiteral("code=forged"))), Result::stateMismatch);
    EXPECT_EQ(
        session.handleCallback(callback(QStringLiteral("code=forged&state=guess"))), Result::stateMismatch);
    EXPECT_EQ(completion.calls, 0);

    const QUrl good = callback(QStringLiteral("code=secret-code&state=") + state);
    EXPECT_EQ(session.handleCallback(good), Result::accepted);
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.url, good);
    EXPECT_FALSE(completion.error);

    // Replaying the accepted redirect is refused without a second completion.
    EXPECT_EQ(session.handleCallback(good), Result::alreadyCompleted);
    EXPECT_EQ(completion.calls, 1);
}

TEST(WebAuthenticationSessionTest, ABrowserThatCannotBeStartedEndsTheSignInWithTheReason)
{
    support::FakeWorkspace workspace;
    workspace.failure = QStringLiteral("no browser");
    Completion completion;
    platform::WebAuthenticationSession session(
        workspace, signInPage, QStringLiteral("tarnvik"), recordInto(completion));

    session.start();

    // A browser that fails to start completes at once, with no URL and the workspace's reason.
    EXPECT_EQ(completion.calls, 1);
    EXPECT_FALSE(completion.url);
    EXPECT_EQ(completion.error, QStringLiteral("no browser"));
}

// The user opens the page's address by hand: its redirect still signs in.
TEST(WebAuthenticationSessionTest, APageNoBrowserCouldShowStillTakesItsRedirect)
{
    support::FakeWorkspace workspace;
    workspace.failure = QStringLiteral("no browser");
    Completion completion;
    platform::WebAuthenticationSession session(
        workspace, signInPage, QStringLiteral("tarnvik"), recordInto(completion));
    session.start();

    QUrl redirect(QStringLiteral("tarnvik://auth"));
    // Builds the redirect with setQuery rather than by string concatenation, as the callback
    // helper does.
    redirect.setQuery(QStringLiteral("code=c1&state=") + session.state());
    EXPECT_EQ(session.handleCallback(redirect), platform::WebAuthenticationSession::CallbackResult::accepted);

    // Two calls: the failed start reported its error, then the accepted redirect completed again
    // with its URL.
    EXPECT_EQ(completion.calls, 2);
    EXPECT_EQ(completion.url, redirect);
    EXPECT_EQ(session.handleCallback(redirect),
        platform::WebAuthenticationSession::CallbackResult::alreadyCompleted);
}
