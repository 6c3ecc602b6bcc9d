#pragma once

#include "Tarnvik/AppServices/SettingsManager.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::platform {
class LaunchAtLogin;
}

namespace tarnvik::app {

class AppProxy;

// The model of the settings window: the recording preferences, the launch-at-login switch, sign out
// and the version line.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(tarnvik::app::SettingsManager* settings READ settings CONSTANT)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString launchAtLoginProblem READ launchAtLoginProblem NOTIFY launchAtLoginProblemChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // The switch starts as the desktop's launch-at-login setting is now.
    SettingsViewModel(AppProxy& proxy, platform::LaunchAtLogin& launchAtLogin, QString appVersion,
        QString buildNumber, QObject* parent = nullptr);

    SettingsManager* settings() { return &m_settings; }

    bool launchAtLogin() const { return m_launchAtLogin; }
    // Changes the desktop's setting. A failure is logged and told in the window
    // (launchAtLoginProblem); the switch stays where the user put it until the window is reopened.
    void setLaunchAtLogin(bool enabled);
    // Why the last change of the switch did not take: empty after a change that took.
    const QString& launchAtLoginProblem() const { return m_launchAtLoginProblem; }

    // "Version 2.3 (41)".
    const QString& versionText() const { return m_versionText; }

    // Sends signOut to the application; the window stays open.
    Q_INVOKABLE void signOut();

signals:
    void launchAtLoginChanged(bool enabled);
    void launchAtLoginProblemChanged(const QString& problem);

private:
    AppProxy& m_proxy;
    platform::LaunchAtLogin& m_loginItem;
    SettingsManager m_settings;
    bool m_launchAtLogin;
    QString m_launchAtLoginProblem;
    QString m_versionText;
};

} // namespace tarnvik::app
