/*
 * Accepts https to any host, and plain http only to "localhost" or a literal loopback IP address;
 * an invalid URL or one without a host is refused.
 */
#include "Platform/Desktop/ServiceUrl.h"

#include <QHostAddress>

namespace tarnvik::platform {

bool isTrustedServiceUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

} // namespace tarnvik::platform
