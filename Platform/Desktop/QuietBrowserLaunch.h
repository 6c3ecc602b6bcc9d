#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>

namespace tarnvik::platform {

// Opens a web page with xdg-open and waits for its answer, throwing DesktopError (openFailed) in words
// when no browser could show the page. xdg-open's and the browser's output go nowhere, so that what
// the address carries (a sign-in's state) never reaches the program's standard error. xdg-open may
// wait for a browser it started until that browser ends: still running after `patience`, it has
// found one, and it is left to run (and reaped when it ends). Finding none can take xdg-open a few
// seconds on a busy machine. Main thread only.
QCoro::Task<> launchBrowserQuietly(QUrl url, std::chrono::milliseconds patience = std::chrono::seconds(15));

} // namespace tarnvik::platform
