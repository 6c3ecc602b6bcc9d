#include "Util/ContentType.h"

#include <QMimeDatabase>

namespace tarnvik::util {

ContentType::ContentType(QString identifier) : m_identifier(std::move(identifier))
{
}

bool ContentType::isConformedToBy(const QMimeType& type) const
{
    if (!type.isValid())
        return false;
    if (!m_identifier.endsWith(QLatin1StringView("/*")))
        return type.inherits(m_identifier);
    // chopped(1) leaves "image/", so a prefix match on the name or on any ancestor's name accepts
    // image/png.
    const QString family = m_identifier.chopped(1);
    if (type.name().startsWith(family))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(
        ancestors.begin(), ancestors.end(), [&](const QString& name) { return name.startsWith(family); });
}

QMimeType ContentType::typeForFileName(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // Qt's default type for an unknown extension becomes an invalid type, which isConformedToBy
    // rejects.
    return type.isDefault() ? QMimeType() : type;
}

} // namespace tarnvik::util
