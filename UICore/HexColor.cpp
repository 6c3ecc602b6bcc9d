/*
 * Parses colour text into a HexColor, converts it to and from JSON, and hashes it. fromHexString
 * checks the length in graphemes and strips one "#". It then hands the rest to a small scanner
 * that skips white space and an optional "0x" before reading hex digits, and the number's low
 * three bytes become the channels.
 */
#include "UICore/HexColor.h"

#include "Util/DecodingError.h"

#include <QTextBoundaryFinder>

namespace tarnvik::uicore {

namespace {

qsizetype characterCount(const QString& text)
{
    // Counts user-perceived characters, not UTF-16 units: each boundary after the start ends one
    // grapheme, so an empty text counts 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

int hexDigit(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<quint64> scanDigits(QStringView text)
{
    quint64 value = 0;
    qsizetype count = 0;
    // Reading stops at the first non-digit, and the value keeps only the digits before it.
    for (; count < text.size() && hexDigit(text[count]) >= 0; ++count)
        value = value * 16 + quint64(hexDigit(text[count]));
    return count > 0 ? std::optional(value) : std::nullopt;
}

// As a text scanner reads a hexadecimal number: white space skipped, an optional "0x", then digits.
std::optional<quint64> scanHexadecimal(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    text = text.mid(start);
    // When "0x" is not followed by a digit, the text is read again from its start, so "0xZ" scans
    // the lone "0" and gives 0.
    if (text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive)) {
        if (const std::optional<quint64> value = scanDigits(text.mid(2)))
            return value;
    }
    return scanDigits(text);
}

} // namespace

const HexColor HexColor::white {QStringLiteral("FFFFFF"), 1, 1, 1};
const HexColor HexColor::black {QStringLiteral("000000"), 0, 0, 0};

std::optional<HexColor> HexColor::fromHexString(const QString& text)
{
    const qsizetype count = characterCount(text);
    if (count != 6 && count != 7)
        return std::nullopt;
    const QStringView digits = text.startsWith(u'#') ? QStringView(text).mid(1) : QStringView(text);
    const std::optional<quint64> number = scanHexadecimal(digits);
    if (!number)
        return std::nullopt;
    // Only bits 0–23 become channels. Example: "#FF8000" has 7 graphemes and loses its "#". It
    // scans as 0xFF8000, giving red 255/255 = 1, green 128/255 ≈ 0.502 and blue 0, and the stored
    // text keeps the "#".
    return HexColor {text, double((*number >> 16) & 0xFF) / 255, double((*number >> 8) & 0xFF) / 255,
        double(*number & 0xFF) / 255};
}

QJsonObject HexColor::toJson() const
{
    return {{QStringLiteral("hexString"), hexString}, {QStringLiteral("red"), red},
        {QStringLiteral("green"), green}, {QStringLiteral("blue"), blue}};
}

HexColor HexColor::fromJson(const QJsonObject& object, const QString& codingPath)
{
    using namespace util::json;
    return {requireString(object, QStringLiteral("hexString"), codingPath),
        requireDouble(object, QStringLiteral("red"), codingPath),
        requireDouble(object, QStringLiteral("green"), codingPath),
        requireDouble(object, QStringLiteral("blue"), codingPath)};
}

size_t qHash(const HexColor& color, size_t seed)
{
    // Hashes exactly the four members the defaulted equality compares, so equal colours hash
    // alike.
    return qHashMulti(seed, color.hexString, color.red, color.green, color.blue);
}

} // namespace tarnvik::uicore
