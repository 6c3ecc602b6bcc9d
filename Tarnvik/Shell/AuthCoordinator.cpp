/*
 * Runs the coordinator used while nobody is signed in. Start builds the sign-in window, hands it
 * the session handler and any message, shows it and brings the application forward; stop closes
 * the windows and drops it. sessionHandler and signInMessage are read only at start, so they must
 * be set before it.
 */
#include "Tarnvik/Shell/AuthCoordinator.h"

#include "Platform/Desktop/Activation.h"
#include "Platform/Desktop/DesktopServices.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Shell/WindowFactory.h"
#include "Util/Error.h"

namespace tarnvik::app {

AuthCoordinator::AuthCoordinator(const ShellServices& services, AppProxy& proxy, auth::Stage stage,
    QString userAgent, std::function<auth::OAuthConfig()> oauthConfig, QObject* parent)
    : Coordinator(parent), m_services(services), m_proxy(proxy), m_stage(stage),
      m_userAgent(std::move(userAgent)), m_oauthConfig(std::move(oauthConfig))
{
}

void AuthCoordinator::start()
{
    platform::Activation& activation = *m_services.desktop.activation;
    activation.setPolicy(platform::ActivationPolicy::regular);
    // Both the OAuth configuration call and the factory may throw; then no window is kept, the
    // policy stays regular, and the user gets a failure notice instead.
    try {
        m_signInWindow = m_services.windows.makeSignInWindow(m_stage, m_userAgent, m_oauthConfig());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("opening the sign-in window: ") + util::describe(error));
        FailureNotice notice =
            FailureNotice::of(QStringLiteral("Tarnvik couldn't open the sign-in window"), error);
        // The reason the user must sign in again goes before the error's own reason, so it is not
        // lost when no window can show it.
        if (!signInMessage.isEmpty())
            notice.reason = signInMessage + u' ' + notice.reason;
        m_proxy.perform(AppAction::displayFailure(std::move(notice)));
        return;
    }
    m_signInWindow->setSessionHandler(sessionHandler);
    if (!signInMessage.isEmpty())
        m_signInWindow->showMessage(signInMessage);
    m_signInWindow->showWindow();
    // Registered so that stop closes it and reopen finds it.
    appendWindowController(m_signInWindow);
    activation.activate();
}

void AuthCoordinator::stop()
{
    closeAllWindowControllers();
    m_signInWindow.reset();
}

void AuthCoordinator::reopen()
{
    if (!windowControllers().isEmpty())
        windowControllers().first()->showWindow();
}

void AuthCoordinator::handleURL(const QUrl& url)
{
    if (m_signInWindow && url.scheme() == u"tarnvik" && url.host() == u"auth")
        m_signInWindow->handleRedirect(url);
}

} // namespace tarnvik::app
