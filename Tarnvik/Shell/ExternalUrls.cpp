/*
 * Tells the program's own link schemes apart and opens only web addresses in the browser.
 */
#include "Tarnvik/Shell/ExternalUrls.h"

#include "Platform/Desktop/Workspace.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/Redaction.h"

namespace tarnvik::app {

bool isOwnScheme(const QUrl& url)
{
    return url.scheme() == u"tarnvik" || url.scheme() == u"tarnvik-macos";
}

void openExternalUrl(platform::Workspace* workspace, const QUrl& url)
{
    // The URL must be http or https and have a host. The URL is logged redacted, and a failure to
    // open is logged rather than thrown.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http") || url.host().isEmpty()) {
        logger().error(
            QStringLiteral("not opening %1: only web addresses are opened").arg(util::redacted(url)));
        return;
    }
    try {
        workspace->open(url);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("opening %1: %2").arg(util::redacted(url), util::describe(error)));
    }
}

} // namespace tarnvik::app
