/*
 * Handles URLs that reach the program from outside: it recognises its own schemes and opens in the
 * browser only http and https web addresses that have a host.
 */
#include "Tarnvik/AppServices/ExternalUrls.h"

#include "Platform/Desktop/Workspace.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/Redaction.h"

#include <QPointer>

namespace tarnvik::app {

bool isOwnScheme(const QUrl& url)
{
    return url.scheme() == u"tarnvik" || url.scheme() == u"tarnvik-macos";
}

QCoro::Task<> openExternalUrl(platform::Workspace& workspace, AppProxy& proxy, QUrl url)
{
    // A mailto or file URL, or an http URL with no host, stops here and never reaches the
    // workspace.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty()) {
        logger().error(
            QStringLiteral("not opening %1: only web addresses are opened").arg(util::redacted(url)));
        co_return;
    }
    // The proxy may be destroyed while open() is pending; the guard drops the notice then.
    const QPointer telling(&proxy);
    try {
        co_await workspace.open(url);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("opening %1: %2").arg(util::redacted(url), util::describe(error)));
        if (telling)
            telling->perform(AppAction::displayFailure(
                FailureNotice::of(QStringLiteral("Tarnvik couldn't open the link"), error)));
    }
}

} // namespace tarnvik::app
