/*
 * Backs the settings window. Flipping the launch-at-login switch publishes the new value, asks the
 * desktop's login item to change and publishes the failure text as launchAtLoginProblem. Sign-out
 * is forwarded to the app proxy.
 */
#include "Tarnvik/Shell/SettingsViewModel.h"

#include "Platform/Desktop/LaunchAtLogin.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/Observable.h"

namespace tarnvik::app {

SettingsViewModel::SettingsViewModel(AppProxy& proxy, platform::LaunchAtLogin& launchAtLogin,
    QString appVersion, QString buildNumber, QObject* parent)
    : QObject(parent), m_proxy(proxy), m_loginItem(launchAtLogin), m_launchAtLogin(launchAtLogin.isEnabled()),
      m_versionText(QStringLiteral("Version %1 (%2)").arg(appVersion, buildNumber))
{
}

void SettingsViewModel::setLaunchAtLogin(bool enabled)
{
    // Compared before publishing, because publish updates m_launchAtLogin; when the value is the
    // same the login item is not called and the problem text is kept.
    const bool changed = enabled != m_launchAtLogin;
    util::publish(this, m_launchAtLogin, enabled, &SettingsViewModel::launchAtLoginChanged);
    if (!changed)
        return;
    // It stays empty when the change succeeds, so publishing it clears an earlier failure text.
    QString problem;
    if (enabled) {
        logger().debug(QStringLiteral("launch at login enabled"));
        try {
            m_loginItem.enable();
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("Registering app to launch at login"));
            problem = QStringLiteral("Tarnvik could not be set to start at login: ") + util::describe(error);
        }
    } else {
        logger().debug(QStringLiteral("launch at login disabled"));
        try {
            m_loginItem.disable();
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("Unregistering app to launch at login"));
            problem =
                QStringLiteral("Tarnvik could not be kept from starting at login: ") + util::describe(error);
        }
    }
    util::publish(this, m_launchAtLoginProblem, problem, &SettingsViewModel::launchAtLoginProblemChanged);
}

void SettingsViewModel::signOut()
{
    m_proxy.perform(AppAction::signOut());
}

} // namespace tarnvik::app
