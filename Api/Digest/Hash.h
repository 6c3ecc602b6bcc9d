#pragma once

#include <QByteArray>
#include <QString>

namespace tarnvik::api {

// MD5 and SHA-256 digests of texts and bytes, printed in one of three encodings. Stateless; any thread.
class Hash {
public:
    enum class Encoding {
        // 32 (MD5) or 64 (SHA-256) lowercase hexadecimal digits.
        hex = 1,
        // Standard Base64 with "=" padding.
        base64,
        // The Base64 text cut before its first "=", "+" as "-" and "/" as "_" (RFC 4648, section 5).
        base64UrlSafe,
    };

    Hash() = delete;

    static QString md5(const QByteArray& data, Encoding encoding);
    // A text is digested through its UTF-8 bytes.
    static QString sha256(const QString& text, Encoding encoding);
    static QString sha256(const QByteArray& data, Encoding encoding);

    // A finished digest's bytes in the encoding.
    static QString encodedString(const QByteArray& digest, Encoding encoding);
    static QString hexString(const QByteArray& digest);
    static QString base64String(const QByteArray& digest);
    static QString base64UrlSafeString(const QByteArray& digest);
};

} // namespace tarnvik::api
