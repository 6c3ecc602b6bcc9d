/*
 * Adapts a drop's or the clipboard's QMimeData to ItemProvider. The constructor copies the URL
 * list and the bytes of the first "image/" format. hasItemConforming and loadFileRepresentation
 * then answer from those copies, preferring a matching local file and otherwise writing the image
 * bytes to a temporary file that exists only while the handler runs.
 */
#include "UICore/ItemProvider.h"

#include "Util/Error.h"

#include <QMimeData>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QTemporaryDir>

namespace tarnvik::uicore {

MimeDataItemProvider::MimeDataItemProvider(const QMimeData& data) : m_urls(data.urls())
{
    // Only the first image format found is kept, so one drop yields at most one picture.
    for (const QString& format : data.formats()) {
        if (format.startsWith(QLatin1StringView("image/"))) {
            m_imageFormat = format;
            m_imageData = data.data(format);
            break;
        }
    }
}

std::optional<QUrl> MimeDataItemProvider::localFile(const util::ContentType& type) const
{
    for (const QUrl& url : m_urls) {
        if (!url.isLocalFile())
            continue;
        // Asking for the file URL type accepts any local file. Any other type needs a file whose
        // name-derived type conforms to it, and the first such URL wins.
        if (type == util::ContentType::fileUrl()
            || type.isConformedToBy(util::ContentType::typeForFileName(url.fileName())))
            return url;
    }
    return std::nullopt;
}

bool MimeDataItemProvider::hasItemConforming(const util::ContentType& type) const
{
    // Any URL counts here, local or not, matching loadFileRepresentation, which hands over the
    // first URL unchecked.
    if (type == util::ContentType::fileUrl())
        return !m_urls.isEmpty();
    if (localFile(type))
        return true;
    return !m_imageData.isEmpty() && type.isConformedToBy(QMimeDatabase().mimeTypeForName(m_imageFormat));
}

void MimeDataItemProvider::loadFileRepresentation(
    const util::ContentType& type, const std::function<void(const std::optional<QUrl>&)>& handler)
{
    if (type == util::ContentType::fileUrl()) {
        // The first URL, whatever it is: the caller refuses one that is not a file.
        handler(m_urls.isEmpty() ? std::nullopt : std::optional(m_urls.first()));
        return;
    }
    if (const std::optional<QUrl> file = localFile(type)) {
        handler(file);
        return;
    }
    // Image data has no file of its own: it gets one for the length of the handler.
    QTemporaryDir folder;
    // The folder and the file in it are deleted when folder goes out of scope right after the
    // handler returns.
    if (!folder.isValid())
        throw util::Error(QStringLiteral("Cannot make a temporary folder for the dropped image: %1")
                              .arg(folder.errorString()));
    const QString suffix = QMimeDatabase().mimeTypeForName(m_imageFormat).preferredSuffix();
    // A MIME type with no known suffix still gets ".png".
    const QString path = folder.filePath(
        QStringLiteral("Dropped Image.") + (suffix.isEmpty() ? QStringLiteral("png") : suffix));
    QSaveFile file(path);
    // QSaveFile writes to a side file and moves it into place only on commit, so a short write
    // never leaves a partial picture under the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_imageData) != m_imageData.size() || !file.commit())
        throw util::Error(QStringLiteral("Cannot write the dropped image: %1").arg(file.errorString()));
    handler(QUrl::fromLocalFile(path));
}

QString MimeDataItemProvider::description() const
{
    QStringList parts;
    for (const QUrl& url : m_urls)
        parts.append(url.isLocalFile() ? url.fileName() : url.scheme() + QLatin1StringView(" URL"));
    // The description lists file names, a scheme for each non-file URL, and the image's MIME type.
    if (!m_imageData.isEmpty())
        parts.append(m_imageFormat);
    return QStringLiteral("<MimeDataItemProvider %1>").arg(parts.join(QLatin1StringView(", ")));
}

} // namespace tarnvik::uicore
