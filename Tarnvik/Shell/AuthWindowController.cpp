/*
 * Takes the sign-in window from a button press to a session. startSignIn clears the earlier
 * failure and page address and starts a web authentication session. Redirects that reach the
 * application pass through handleRedirect into that session, which calls back with a URL or an
 * error. authenticate exchanges the URL; the resulting session goes to the session handler, while
 * the SignIn model shows loading and any failure. Callbacks hold a QPointer, so those arriving
 * after the controller is gone do nothing.
 */
#include "Tarnvik/Shell/AuthWindowController.h"

#include "Platform/Desktop/WebAuthenticationSession.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/ShellViews.h"
#include "Tarnvik/Shell/SignInFailure.h"
#include "Util/Error.h"
#include "Util/StandardOutput.h"

#include <QPointer>
#include <QQuickView>
#include <QTimer>

namespace tarnvik::app {

// m_signIn refers into the SignIn model made here and owned by the base class. An empty client ID
// makes every press report notConfigured.
AuthWindowController::AuthWindowController(const auth::Stage& stage, const QString& userAgent,
    const auth::OAuthConfig& oauthConfig, const auth::AuthenticatorFactory& makeAuthenticator,
    platform::Workspace& workspace)
    : HostingWindowController(
        WindowKind::signIn, shellView(QStringLiteral("AuthView.qml")), std::make_unique<SignIn>()),
      m_signIn(static_cast<SignIn&>(model())),
      m_authenticator(makeAuthenticator(stage, userAgent, oauthConfig)), m_workspace(workspace),
      m_hasOAuthClient(!oauthConfig.clientID.isEmpty())
{
    configureWindow();
}

AuthWindowController::~AuthWindowController() = default;

void AuthWindowController::configureWindow()
{
    window().setTitle(QStringLiteral("Sign in"));
    // The view follows the window at every size it allows: the picture fills it and the card stays at
    // the bottom, its contents centred.
    window().setResizeMode(QQuickView::SizeRootObjectToView);
    window().resize(QSize(450, 600));
    window().setMinimumSize(QSize(450, 600));
    window().setMaximumSize(QSize(1000, 1000));
    m_signIn.signInHandler = [self = QPointer(this)] {
        if (self)
            self->startSignIn();
    };
}

void AuthWindowController::startSignIn()
{
    m_signIn.setFailureMessage({});
    m_signIn.setPageAddress({});
    if (!m_hasOAuthClient) {
        m_signIn.setFailureMessage(SignInFailure::notConfigured());
        return;
    }
    // Assigning destroys any earlier session, so only the latest press's session takes redirects.
    m_authSession = std::make_unique<platform::WebAuthenticationSession>(m_workspace,
        m_authenticator->authorizationUrl(), m_authenticator->authorizationRedirectUriScheme(),
        [self = QPointer(this)](std::optional<QUrl> url, std::optional<QString> error) {
            if (self)
                self->handleAuthenticationCallback(std::move(url), std::move(error));
        });
    m_authSession->start();
}

void AuthWindowController::handleRedirect(const QUrl& url)
{
    using Result = platform::WebAuthenticationSession::CallbackResult;
    // Without a session, a redirect counts as already completed and is only logged.
    const Result result = m_authSession ? m_authSession->handleCallback(url) : Result::alreadyCompleted;
    switch (result) {
    case Result::accepted:
    case Result::notACallback:
        return;
    case Result::stateMismatch:
        logger().error(
            QStringLiteral("ignoring a sign-in redirect that does not carry this sign-in's state"));
        return;
    case Result::alreadyCompleted:
        logger().debug(QStringLiteral("ignoring a sign-in redirect: no sign-in is waiting for one"));
        return;
    }
}

void AuthWindowController::handleAuthenticationCallback(std::optional<QUrl> url, std::optional<QString> error)
{
    if (!url) {
        util::printLine(
            QStringLiteral("[SignInViewController] signing in: ") + error.value_or(QStringLiteral("nil")));
        // No browser showed the page: the user may open its address by hand, and its redirect still
        // signs in through this sign-in.
        m_signIn.setFailureMessage(SignInFailure::browserUnavailable());
        if (m_authSession)
            m_signIn.setPageAddress(m_authSession->pageUrl().toString(QUrl::FullyEncoded));
        return;
    }
    // The exchange starts on a later event-loop turn, outside the session's callback. With this as
    // context, the call is dropped if the controller goes first.
    QTimer::singleShot(0, this, [this, callback = *url] { authenticate(callback); });
}

QCoro::Task<> AuthWindowController::authenticate(QUrl callbackURL)
{
    m_signIn.setIsLoading(true);
    const QPointer self(this);
    // A local copy of the shared pointer keeps the authenticator alive across the await, even if
    // the window is destroyed.
    const std::shared_ptr<auth::Authenticator> authenticator = m_authenticator;
    std::shared_ptr<auth::Session> session;
    QString failure;
    try {
        session = co_await authenticator->authenticate(callbackURL);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("authenticating: ") + util::describe(error));
        failure = SignInFailure::exchangeFailed(error);
    }
    // A destroyed controller gets no handler call and no model update. An empty failure clears the
    // message after a success.
    if (!self)
        co_return;
    if (session && m_sessionHandler)
        m_sessionHandler(session);
    m_signIn.setFailureMessage(failure);
    m_signIn.setIsLoading(false);
}

} // namespace tarnvik::app
