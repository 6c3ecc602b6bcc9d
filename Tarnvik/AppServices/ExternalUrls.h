#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace tarnvik::platform {
class Workspace;
}

namespace tarnvik::app {

class AppProxy;

// "tarnvik" or "tarnvik-macos".
bool isOwnScheme(const QUrl& url);

// Opens a URL that came from outside (a URL opened with the application, a notification, the service)
// in the browser, only when it is an http or https address; anything else is logged and left alone, so
// that outside text never starts another kind of handler. When no browser can show it, the user is told
// in words through the proxy.
QCoro::Task<> openExternalUrl(platform::Workspace& workspace, AppProxy& proxy, QUrl url);

} // namespace tarnvik::app
