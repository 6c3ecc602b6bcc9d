/*
 * Implements the shared JSON forms. Each reader checks the type of its value and throws
 * util::DecodingError with the coding path it was given, handing child paths down so that an error
 * names the exact place, such as an element path like "offset[1]". Writers refuse numbers that are
 * not finite with CanvasError. For a whole payload, parseDocument() is called first and then
 * requireObject() or requireArray(); their errors carry an empty path.
 */
#include "Recorder/Canvas/CanvasCoding.h"

#include "Recorder/Canvas/CanvasError.h"

#include <cmath>

namespace tarnvik::recorder::coding {

namespace {

[[noreturn]] void corrupted(const QString& path, const QString& description)
{
    throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, path, description);
}

std::pair<double, double> decodePair(const QJsonValue& value, const QString& path)
{
    const QJsonArray array = requireArray(value, path);
    // Fewer than two elements is corrupt data. Elements after the second are ignored, so [1, 2, 3]
    // reads as (1, 2).
    if (array.size() < 2)
        corrupted(path, QStringLiteral("expected two numbers, found %1").arg(array.size()));
    return {decodeNumber(array.at(0), elementPath(path, 0)), decodeNumber(array.at(1), elementPath(path, 1))};
}

} // namespace

QJsonObject encodeCase(QLatin1StringView name)
{
    return {{name, QJsonObject()}};
}

QJsonObject encodeCase(QLatin1StringView name, const QJsonValue& payload)
{
    return {{name, QJsonObject {{payloadKey, payload}}}};
}

MatchedCase matchCase(const QJsonValue& value, const QString& path, std::span<const QLatin1StringView> names)
{
    const QJsonObject object = util::json::requireObject(value, path);
    std::optional<std::size_t> found;
    int matches = 0;
    // Counts every key that names a case and keeps the last one found. {"top":{},"left":{}} counts
    // two and throws, while {"top":{},"x":1} counts one and matches.
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (object.contains(names[index])) {
            found = index;
            ++matches;
        }
    }
    if (matches != 1)
        throw util::DecodingError(util::DecodingErrorKind::typeMismatch, path,
            QStringLiteral("Invalid number of keys found, expected one."));
    // found is set here because exactly one key matched. The index is 0-based, and decodeCase()
    // adds 1 to get the raw value.
    const QString name = names[*found];
    const QString casePath = util::json::childPath(path, name);
    // The case's value must itself be an object, so {"top":5} throws at the case's own path.
    return {*found, casePath, util::json::requireObject(object.value(name), casePath)};
}

QJsonValue requirePayload(const MatchedCase& matched)
{
    return util::json::require(matched.contents, payloadKey, matched.path);
}

QString elementPath(const QString& path, qsizetype index)
{
    return path + u'[' + QString::number(index) + u']';
}

std::optional<QJsonValue> optionalValue(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    // A missing key reads as undefined, and both undefined and an explicit null give nothing.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

QJsonArray requireArray(const QJsonValue& value, const QString& path)
{
    // A null value reports valueNotFound and any other wrong type reports typeMismatch;
    // requireString() and decodeNumber() make the same split.
    if (!value.isArray())
        throw util::DecodingError(
            value.isNull() ? util::DecodingErrorKind::valueNotFound : util::DecodingErrorKind::typeMismatch,
            path, QStringLiteral("expected an array"));
    return value.toArray();
}

QString requireString(const QJsonValue& value, const QString& path)
{
    if (!value.isString())
        throw util::DecodingError(
            value.isNull() ? util::DecodingErrorKind::valueNotFound : util::DecodingErrorKind::typeMismatch,
            path, QStringLiteral("expected a string"));
    return value.toString();
}

QJsonValue encodeNumber(double value, const QString& what)
{
    // NaN and the infinities have no JSON number form, so writing them throws instead of storing
    // them.
    if (!std::isfinite(value))
        throw CanvasError(CanvasErrorKind::unencodableValue,
            QStringLiteral("Cannot store %1: %2 is not a finite number").arg(what, QString::number(value)));
    return value;
}

double decodeNumber(const QJsonValue& value, const QString& path)
{
    // Qt reports every JSON number as a double, integers included, so 3 passes this test.
    if (!value.isDouble())
        throw util::DecodingError(
            value.isNull() ? util::DecodingErrorKind::valueNotFound : util::DecodingErrorKind::typeMismatch,
            path, QStringLiteral("expected a number"));
    const double number = value.toDouble();
    if (!std::isfinite(number))
        corrupted(path, QStringLiteral("%1 is not a finite number").arg(QString::number(number)));
    return number;
}

double decodeNumber(const QJsonObject& object, const QString& key, const QString& path)
{
    // A missing key is reported at the object's path, and a wrong value at the key's own path.
    return decodeNumber(util::json::require(object, key, path), util::json::childPath(path, key));
}

QJsonArray encodePoint(const QPointF& point, const QString& what)
{
    return {encodeNumber(point.x(), what), encodeNumber(point.y(), what)};
}

QPointF decodePoint(const QJsonValue& value, const QString& path)
{
    const auto [x, y] = decodePair(value, path);
    return {x, y};
}

QJsonArray encodeSize(const QSizeF& size, const QString& what)
{
    return {encodeNumber(size.width(), what), encodeNumber(size.height(), what)};
}

QSizeF decodeSize(const QJsonValue& value, const QString& path)
{
    const auto [width, height] = decodePair(value, path);
    return {width, height};
}

QJsonDocument parseDocument(const QByteArray& bytes)
{
    // Checked before parsing. 16 MiB is 16777216 bytes, so a payload of exactly that size is
    // parsed and one byte more is refused.
    if (bytes.size() > maximumDocumentSize)
        corrupted({},
            QStringLiteral("%1 bytes is more than the %2 bytes a canvas document may hold")
                .arg(bytes.size())
                .arg(maximumDocumentSize));
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The message carries Qt's description of the parse error and its byte offset in the input.
    if (error.error != QJsonParseError::NoError)
        corrupted(
            {}, QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    return document;
}

QJsonObject requireObject(const QJsonDocument& document)
{
    // A null document, such as a default-constructed one, also fails here with typeMismatch and an
    // empty path.
    if (!document.isObject())
        throw util::DecodingError(
            util::DecodingErrorKind::typeMismatch, {}, QStringLiteral("expected an object"));
    return document.object();
}

QJsonArray requireArray(const QJsonDocument& document)
{
    if (!document.isArray())
        throw util::DecodingError(
            util::DecodingErrorKind::typeMismatch, {}, QStringLiteral("expected an array"));
    return document.array();
}

QByteArray compactBytes(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Compact);
}

} // namespace tarnvik::recorder::coding
