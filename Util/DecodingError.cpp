/*
 * Builds DecodingError messages and the json helpers that throw them. Each require* reader first
 * looks the key up through require, which throws keyNotFound when it is absent, then checks the
 * value's type and throws through mismatch. Paths grow by childPath, so nested readers pass their
 * own path down.
 */
#include "Util/DecodingError.h"

namespace tarnvik::util {

namespace {

QString kindText(DecodingErrorKind kind)
{
    switch (kind) {
    case DecodingErrorKind::keyNotFound:
        return QStringLiteral("key not found");
    case DecodingErrorKind::valueNotFound:
        return QStringLiteral("value not found");
    case DecodingErrorKind::typeMismatch:
        return QStringLiteral("type mismatch");
    case DecodingErrorKind::dataCorrupted:
        return QStringLiteral("data corrupted");
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return QStringLiteral("decoding failed");
}

[[noreturn]] void mismatch(const QString& path, const QString& expected, const QJsonValue& found)
{
    // A null where a value was expected is valueNotFound, any other wrong kind typeMismatch:
    // "count": "3" read as a number gives "expected a number, found a string".
    throw DecodingError(found.isNull() ? DecodingErrorKind::valueNotFound : DecodingErrorKind::typeMismatch,
        path, QStringLiteral("expected %1, found %2").arg(expected, json::kindOf(found)));
}

} // namespace

// keyNotFound at "slide.title" reads "Cannot decode slide.title: key not found (no value for the
// key "title")"; an empty path reads "the value". The base is built from codingPath before the
// member initializer moves it.
DecodingError::DecodingError(DecodingErrorKind kind, QString codingPath, const QString& description)
    : KindedError(kind,
        QStringLiteral("Cannot decode %1: %2 (%3)")
            .arg(codingPath.isEmpty() ? QStringLiteral("the value") : codingPath, kindText(kind),
                description)),
      m_codingPath(std::move(codingPath))
{
}

namespace json {

QString childPath(const QString& path, const QString& key)
{
    // childPath("", "kind") is "kind"; childPath("slide", "kind") is "slide.kind".
    return path.isEmpty() ? key : path + u'.' + key;
}

QString kindOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        // Undefined, as a lookup of a missing key gives, reads as "nothing".
        break;
    }
    return QStringLiteral("nothing");
}

QJsonValue require(const QJsonObject& object, const QString& key, const QString& path)
{
    const auto found = object.constFind(key);
    // A key present with null passes here; the caller's type check then reports it as
    // valueNotFound.
    if (found == object.constEnd())
        throw DecodingError(DecodingErrorKind::keyNotFound, childPath(path, key),
            QStringLiteral("no value for the key \"%1\"").arg(key));
    return *found;
}

QJsonObject requireObject(const QJsonValue& value, const QString& path)
{
    // The value itself is checked, so the given path is used, not a child path.
    if (!value.isObject())
        mismatch(path, QStringLiteral("an object"), value);
    return value.toObject();
}

QString requireString(const QJsonObject& object, const QString& key, const QString& path)
{
    const QJsonValue value = require(object, key, path);
    if (!value.isString())
        mismatch(childPath(path, key), QStringLiteral("a string"), value);
    return value.toString();
}

double requireDouble(const QJsonObject& object, const QString& key, const QString& path)
{
    const QJsonValue value = require(object, key, path);
    if (!value.isDouble())
        mismatch(childPath(path, key), QStringLiteral("a number"), value);
    return value.toDouble();
}

bool requireBool(const QJsonObject& object, const QString& key, const QString& path)
{
    const QJsonValue value = require(object, key, path);
    if (!value.isBool())
        mismatch(childPath(path, key), QStringLiteral("a boolean"), value);
    return value.toBool();
}

} // namespace json

} // namespace tarnvik::util
