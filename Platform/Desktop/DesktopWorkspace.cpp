/*
 * Desktop actions for URLs and files. open hands the URL to launchBrowserQuietly;
 * activateFileViewerSelecting asks the FileManager1 D-Bus service to show the files selected and,
 * when that does not answer with a reply, opens the first file's folder instead.
 */
#include "Platform/Desktop/DesktopWorkspace.h"

#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/QuietBrowserLaunch.h"
#include "Util/Redaction.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDesktopServices>
#include <QFileInfo>

namespace tarnvik::platform {

QCoro::Task<> DesktopWorkspace::open(QUrl url)
{
    co_await launchBrowserQuietly(std::move(url));
}

QCoro::Task<> DesktopWorkspace::activateFileViewerSelecting(QList<QUrl> fileUrls)
{
    if (fileUrls.isEmpty())
        co_return;
    QStringList uris;
    // Fully encoded, since ShowItems takes URI strings.
    for (const QUrl& url : fileUrls)
        uris.append(url.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // The second argument is the startup id, left empty.
    call << uris << QString();
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
    const QDBusMessage reply = co_await pending;
    // Any other reply, such as an error because no service owns the name, falls through to the
    // folder.
    if (reply.type() == QDBusMessage::ReplyMessage)
        co_return;
    // No file manager service: the folder of the first file, in whatever shows folders.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(fileUrls.first().toLocalFile()).absolutePath());
    // The error carries the D-Bus message too, so both failures are shown.
    if (!QDesktopServices::openUrl(folder))
        throw DesktopError(DesktopErrorKind::openFailed,
            QStringLiteral("nothing could show %1 (%2)")
                .arg(fileUrls.first().toLocalFile(), reply.errorMessage()));
}

} // namespace tarnvik::platform
