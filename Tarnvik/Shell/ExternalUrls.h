#pragma once

#include <QUrl>

namespace tarnvik::platform {
class Workspace;
}

namespace tarnvik::app {

// "tarnvik" or "tarnvik-macos".
bool isOwnScheme(const QUrl& url);

// Opens a URL that came from outside (a URL opened with the application, a notification) in the
// browser, only when it is an http or https address; anything else is logged and left alone, so
// that outside text never starts another kind of handler.
void openExternalUrl(platform::Workspace* workspace, const QUrl& url);

} // namespace tarnvik::app
