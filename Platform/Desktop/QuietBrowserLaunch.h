#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>

namespace tarnvik::platform {

// Opens a URL with xdg-open and waits for its answer, throwing DesktopError (openFailed) in words when
// nothing could show it. xdg-open's and the browser's output are read through a pipe, never reaching the
// program's standard error, so that what the address carries (a sign-in's state) stays out of it; when
// xdg-open fails, what it said goes into the error with every address in it redacted. xdg-open may
// wait for a browser it started until that browser ends: still running after `patience`, it has
// found one, and it is left to run (and reaped when it ends). Finding none can take xdg-open a few
// seconds on a busy machine. Main thread only.
QCoro::Task<> launchBrowserQuietly(QUrl url, std::chrono::milliseconds patience = std::chrono::seconds(15));

} // namespace tarnvik::platform
