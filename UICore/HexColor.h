#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tarnvik::uicore {

// An opaque colour written as six hexadecimal digits, with or without a leading "#". It keeps the
// exact text it was made from, so a colour stored in a draft reads back with the same text.
// Equality compares the text and the three channels: "#FF8000" and "ff8000" are different values.
struct HexColor {
    QString hexString;
    double red = 0;
    double green = 0;
    double blue = 0;

    static const HexColor white;
    static const HexColor black;

    // Nothing unless the text has 6 or 7 characters. One leading "#" is dropped; what is left is read
    // as a hexadecimal number the way a text scanner does (leading white space and "0x" skipped, reading
    // stops at the first non-digit, at least one digit needed); bits 16–23, 8–15 and 0–7 are the channels.
    static std::optional<HexColor> fromHexString(const QString& text);

    QColor color() const { return QColor::fromRgbF(float(red), float(green), float(blue)); }

    // {"hexString", "red", "green", "blue"}; decoding takes the four values as stored.
    QJsonObject toJson() const;
    static HexColor fromJson(const QJsonObject& object, const QString& codingPath = {});

    friend bool operator==(const HexColor&, const HexColor&) = default;
};

size_t qHash(const HexColor& color, size_t seed = 0);

} // namespace tarnvik::uicore
