/*
 * Encodes OAuth form bodies one code point at a time, keeping letters, marks and digits as raw
 * UTF-8 and writing every other byte as upper-case %XX.
 */
#include "Api/OAuth/FormBody.h"

namespace tarnvik::api {

namespace {

bool staysUnencoded(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray formEncoded(const QString& value)
{
    QByteArray encoded;
    encoded.reserve(value.size() * 3);
    // toUcs4 joins surrogate pairs, so U+1F600 is one code point and becomes four %XX groups,
    // while "é" stays as its two raw UTF-8 bytes.
    for (const char32_t codePoint : value.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (staysUnencoded(codePoint)) {
            encoded += bytes;
            continue;
        }
        for (const char byte : bytes) {
            encoded += '%';
            // toHex gives lower-case digits; toUpper turns '/' into %2F, not %2f.
            encoded += QByteArray(1, byte).toHex().toUpper();
        }
    }
    return encoded;
}

QByteArray formBody(const QMap<QString, QString>& parameters)
{
    QByteArrayList pairs;
    // QMap walks keys in sorted order, so client_id comes before code and grant_type whatever the
    // insertion order; names are not encoded.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        pairs.append(it.key().toLatin1() + '=' + formEncoded(it.value()));
    return pairs.join('&');
}

} // namespace tarnvik::api
