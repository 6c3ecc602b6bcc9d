#pragma once

#include "Tarnvik/Shell/SettingsManager.h"

#include <QObject>

namespace tarnvik::platform {
class LaunchAtLogin;
}

namespace tarnvik::app {

class AppProxy;

// The model of the settings window: the recording preferences, the launch-at-login switch, sign out
// and the version line.
class SettingsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(tarnvik::app::SettingsManager* settings READ settings CONSTANT)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // The switch starts as the desktop's launch-at-login setting is now.
    SettingsViewModel(AppProxy& proxy, platform::LaunchAtLogin& launchAtLogin, QString appVersion,
        QString buildNumber, QObject* parent = nullptr);

    SettingsManager* settings() { return &m_settings; }

    bool launchAtLogin() const { return m_launchAtLogin; }
    // Changes the desktop's setting; a failure is logged and the switch stays where the user put it.
    void setLaunchAtLogin(bool enabled);

    // "Version 2.3 (41)".
    const QString& versionText() const { return m_versionText; }

    // Sends signOut to the application; the window stays open.
    Q_INVOKABLE void signOut();

signals:
    void launchAtLoginChanged(bool enabled);

private:
    AppProxy& m_proxy;
    platform::LaunchAtLogin& m_loginItem;
    SettingsManager m_settings;
    bool m_launchAtLogin;
    QString m_versionText;
};

} // namespace tarnvik::app
