#pragma once

#include "Util/DecodingError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// The JSON forms that the canvas draft and the clipboard share. Enumerations are objects with one key,
// the case name, whose value is an object (a payload sits under "_0"); points and sizes are arrays of two
// numbers; numbers must be finite. Reading throws util::DecodingError naming the coding path; writing a
// value that JSON cannot hold throws CanvasError.
namespace tarnvik::recorder::coding {

// Drafts and clipboard payloads larger than this are refused before they are parsed. A draft holds text
// and file names only (images are files of their own), so real ones stay far below it.
inline constexpr qsizetype maximumDocumentSize = 16 * 1024 * 1024;

inline const QString payloadKey = QStringLiteral("_0");

// Case names of an enumeration whose cases are numbered from 1 in the order of the names.
template <std::size_t count>
using CaseNames = std::array<QLatin1StringView, count>;

// The enumeration case found in a stored object, with the path and contents of its value.
struct MatchedCase {
    std::size_t index = 0;
    QString path;
    QJsonObject contents;
};

QJsonObject encodeCase(QLatin1StringView name);
QJsonObject encodeCase(QLatin1StringView name, const QJsonValue& payload);
// Keys that name no case are ignored; exactly one must name one ("Invalid number of keys found,
// expected one." otherwise), and its value must be an object.
MatchedCase matchCase(const QJsonValue& value, const QString& path, std::span<const QLatin1StringView> names);
QJsonValue requirePayload(const MatchedCase& matched);

template <typename Enum, std::size_t count>
QLatin1StringView caseName(Enum value, const CaseNames<count>& names)
{
    return names.at(std::size_t(value) - 1);
}

template <typename Enum, std::size_t count>
QJsonObject encodeCase(Enum value, const CaseNames<count>& names)
{
    return encodeCase(caseName(value, names));
}

template <typename Enum, std::size_t count>
Enum decodeCase(const QJsonValue& value, const QString& path, const CaseNames<count>& names)
{
    return Enum(matchCase(value, path, names).index + 1);
}

// Reads a required key with `decode(value, path)`, the path naming the key.
template <typename Decode>
auto decodeMember(const QJsonObject& object, const QString& key, const QString& path, Decode decode)
{
    return decode(util::json::require(object, key, path), util::json::childPath(path, key));
}

// "path[index]".
QString elementPath(const QString& path, qsizetype index);

// The value of a key that may be missing or null; nothing in both cases.
std::optional<QJsonValue> optionalValue(const QJsonObject& object, const QString& key);
QJsonArray requireArray(const QJsonValue& value, const QString& path);
QString requireString(const QJsonValue& value, const QString& path);

// `what` names the value in the error ("translation").
QJsonValue encodeNumber(double value, const QString& what);
double decodeNumber(const QJsonValue& value, const QString& path);
double decodeNumber(const QJsonObject& object, const QString& key, const QString& path);

// [x, y] and [width, height]; a reader takes the first two numbers of a longer array.
QJsonArray encodePoint(const QPointF& point, const QString& what);
QPointF decodePoint(const QJsonValue& value, const QString& path);
QJsonArray encodeSize(const QSizeF& size, const QString& what);
QSizeF decodeSize(const QJsonValue& value, const QString& path);

// Parses a whole draft or clipboard payload; refuses one beyond maximumDocumentSize.
QJsonDocument parseDocument(const QByteArray& bytes);
// The top-level value of a parsed payload, as an object or as an array.
QJsonObject requireObject(const QJsonDocument& document);
QJsonArray requireArray(const QJsonDocument& document);
QByteArray compactBytes(const QJsonDocument& document);

} // namespace tarnvik::recorder::coding
