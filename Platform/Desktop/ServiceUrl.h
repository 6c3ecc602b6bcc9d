#pragma once

#include <QUrl>

namespace tarnvik::platform {

// Whether the program may fetch from or send to the URL: https anywhere, plain http only to this
// machine's loopback address (development servers and tests).
bool isTrustedServiceUrl(const QUrl& url);

} // namespace tarnvik::platform
