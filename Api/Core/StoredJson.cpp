/*
 * Reads optional members of stored JSON objects. A missing or null member gives none, a member of
 * the wrong type throws a util::DecodingError typeMismatch at its path, and a present value comes
 * back converted. URLs are read as strings first and must then pass parseStrictUrl, else
 * dataCorrupted. insertIfPresent writes a string only when there is one, so an absent value leaves
 * the key out.
 */
#include "Api/Core/StoredJson.h"

#include "Api/Core/StrictUrl.h"
#include "Util/DecodingError.h"

#include <QJsonArray>

namespace tarnvik::api::storedjson {

namespace {

// The member, or none when it is missing or null.
std::optional<QJsonValue> presentMember(const QJsonObject& object, const QString& key)
{
    // QJsonObject::value gives an undefined value for a missing key, so a missing member and an
    // explicit null are handled alike.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

[[noreturn]] void throwTypeMismatch(const QString& path, const QString& expected, const QJsonValue& found)
{
    throw util::DecodingError(util::DecodingErrorKind::typeMismatch, path,
        QStringLiteral("expected %1, found %2").arg(expected, util::json::kindOf(found)));
}

} // namespace

std::optional<QString> optionalString(const QJsonObject& object, const QString& key, const QString& path)
{
    const std::optional<QJsonValue> value = presentMember(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        throwTypeMismatch(util::json::childPath(path, key), QStringLiteral("a string"), *value);
    return value->toString();
}

std::optional<bool> optionalBool(const QJsonObject& object, const QString& key, const QString& path)
{
    const std::optional<QJsonValue> value = presentMember(object, key);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        throwTypeMismatch(util::json::childPath(path, key), QStringLiteral("a boolean"), *value);
    return value->toBool();
}

std::optional<QStringList> optionalStringArray(
    const QJsonObject& object, const QString& key, const QString& path)
{
    const std::optional<QJsonValue> value = presentMember(object, key);
    if (!value)
        return std::nullopt;
    // The member path is built once so that each element's error can add its index; the third
    // element is reported as that path followed by [2].
    const QString memberPath = util::json::childPath(path, key);
    if (!value->isArray())
        throwTypeMismatch(memberPath, QStringLiteral("an array"), *value);
    QStringList texts;
    const QJsonArray array = value->toArray();
    // The first element that is not a string stops the read, and no partial list is returned.
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isString())
            throwTypeMismatch(QStringLiteral("%1[%2]").arg(memberPath, QString::number(i)),
                QStringLiteral("a string"), array[i]);
        texts.append(array[i].toString());
    }
    return texts;
}

std::optional<QUrl> optionalUrl(const QJsonObject& object, const QString& key, const QString& path)
{
    const std::optional<QString> text = optionalString(object, key, path);
    if (!text)
        return std::nullopt;
    std::optional<QUrl> url = parseStrictUrl(*text);
    // A string that fails the strict URL parse is dataCorrupted rather than typeMismatch, because
    // its JSON type was right.
    if (!url)
        throw util::DecodingError(util::DecodingErrorKind::dataCorrupted, util::json::childPath(path, key),
            QStringLiteral("the text is no valid URL"));
    return url;
}

void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

} // namespace tarnvik::api::storedjson
