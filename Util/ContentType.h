#pragma once

#include <QMimeType>
#include <QString>

namespace tarnvik::util {

// A kind of content, named by a MIME type ("text/uri-list") or a MIME family ("image/*").
class ContentType {
public:
    explicit ContentType(QString identifier);

    static ContentType image() { return ContentType(QStringLiteral("image/*")); }
    static ContentType movie() { return ContentType(QStringLiteral("video/*")); }
    static ContentType gif() { return ContentType(QStringLiteral("image/gif")); }
    static ContentType fileUrl() { return ContentType(QStringLiteral("text/uri-list")); }

    const QString& identifier() const { return m_identifier; }

    // True when the MIME type is this type, one of its family, or inherits from either.
    bool isConformedToBy(const QMimeType& type) const;

    // The type named by a file name's extension; invalid when the extension names none.
    static QMimeType typeForFileName(const QString& fileName);

    friend bool operator==(const ContentType&, const ContentType&) = default;

private:
    QString m_identifier;
};

} // namespace tarnvik::util
