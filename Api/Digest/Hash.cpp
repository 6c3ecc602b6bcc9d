/*
 * Digests bytes, or a text's UTF-8, with Qt's MD5 or SHA-256 and sends every digest through
 * encodedString, which chooses one of three printers.
 */
#include "Api/Digest/Hash.h"

#include <QCryptographicHash>

namespace tarnvik::api {

QString Hash::md5(const QByteArray& data, Encoding encoding)
{
    return encodedString(QCryptographicHash::hash(data, QCryptographicHash::Md5), encoding);
}

QString Hash::sha256(const QString& text, Encoding encoding)
{
    return sha256(text.toUtf8(), encoding);
}

QString Hash::sha256(const QByteArray& data, Encoding encoding)
{
    return encodedString(QCryptographicHash::hash(data, QCryptographicHash::Sha256), encoding);
}

QString Hash::encodedString(const QByteArray& digest, Encoding encoding)
{
    switch (encoding) {
    case Encoding::hex:
        return hexString(digest);
    case Encoding::base64:
        return base64String(digest);
    case Encoding::base64UrlSafe:
        return base64UrlSafeString(digest);
    }
    // Every enumerator returns above; only a value outside the enumeration reaches here.
    Q_UNREACHABLE();
}

QString Hash::hexString(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex());
}

QString Hash::base64String(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toBase64());
}

QString Hash::base64UrlSafeString(const QByteArray& digest)
{
    QString text = base64String(digest);
    // Base64 pads only at its end, so the first "=" marks where to cut: a 16-byte MD5 digest gives
    // 24 characters ending "==", cut to 22; a 32-byte SHA-256 digest gives 44 ending "=", cut to
    // 43.
    const qsizetype padding = text.indexOf(u'=');
    if (padding >= 0)
        text.truncate(padding);
    return text.replace(u'+', u'-').replace(u'/', u'_');
}

} // namespace tarnvik::api
