#pragma once

#include "Auth/OAuthConfig.h"
#include "Auth/Stage.h"
#include "Platform/Desktop/CrashReporter.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace tarnvik::auth {
class SessionStore;
}
namespace tarnvik::platform {
struct DesktopServices;
}
namespace tarnvik::util {
class Scheduler;
}

namespace tarnvik::app {

class MediaAccess;
class WindowFactory;

// The program's settings as the shell reads them: in the program the globals of AppGlobals, in tests
// whatever the test needs (a loopback feed, a fixed stage).
struct ShellSettings {
    QString appVersion;
    QString buildNumber;
    QString userAgent;
    // Asked afresh at every use, as the stage follows the environment.
    std::function<auth::Stage()> currentStage;
    std::function<auth::OAuthConfig()> oauthConfig;
    QUrl releaseFeedUrl;
    QUrl betaFeedUrl;
    platform::CrashReporterOptions crashReporting;

    static ShellSettings fromGlobals();
};

// What the shell works with; each outlives the application coordinator.
struct ShellServices {
    platform::DesktopServices& desktop;
    WindowFactory& windows;
    auth::SessionStore& sessionStore;
    util::Scheduler& scheduler;
    MediaAccess& mediaAccess;
};

} // namespace tarnvik::app
