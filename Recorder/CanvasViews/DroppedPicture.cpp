/*
 * Decides whether a dropped file holds a picture that Qt's image readers can decode, off the main
 * thread, and turns a refusal into a message for the user, naming HEIC and HEIF photos separately.
 */
#include "Recorder/CanvasViews/DroppedPicture.h"

#include "Util/Error.h"
#include "Util/MainThread.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace tarnvik::recorder {

namespace {

// Both the MIME type from the file's contents or name and a lower-case suffix count, so "IMG.HEIC"
// matches even when no MIME type is found.
bool isHeifPhoto(const QString& path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    const QString suffix = QFileInfo(path).suffix().toLower();
    return type == QLatin1StringView("image/heic") || type == QLatin1StringView("image/heif")
        || type == QLatin1StringView("image/avif") || suffix == QLatin1StringView("heic")
        || suffix == QLatin1StringView("heif");
}

} // namespace

QString unreadablePictureReason(const QString& path)
{
    QImageReader reader(path);
    // An empty string means the picture is readable.
    if (reader.canRead())
        return {};
    const QString name = QFileInfo(path).fileName();
    if (isHeifPhoto(path))
        return QStringLiteral(
            "\"%1\" is a HEIC photo, which this program cannot show on Linux yet. Save it as "
            "JPEG or PNG and add that instead.")
            .arg(name);
    return QStringLiteral("\"%1\" holds no picture this program can show.").arg(name);
}

QCoro::Task<> checkDroppedPicture(QUrl file)
{
    auto check = [path = file.toLocalFile()] { return unreadablePictureReason(path); };
    // The check reads the file off the main thread; a non-empty reason becomes the thrown error.
    const QString reason = co_await util::runInBackground(std::move(check));
    if (!reason.isEmpty())
        throw util::Error(reason);
}

} // namespace tarnvik::recorder
