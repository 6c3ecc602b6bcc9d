#pragma once

#include "Api/GraphQL/ResponseKey.h"
#include "Api/GraphQL/ResponseMap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <concepts>
#include <optional>

namespace tarnvik::api {

class SelectionSet;
class InputObject;

// How each held type reads from and writes to a JSON value. decode() yields none when the value is not
// of the type's kind (for std::optional<T>, an absent or null value is a valid none, so the result is
// then an engaged none); encode() never fails. Selection sets, enumerations and input objects take part
// through the concepts below, so that one set of routines serves every generated accessor.
//
// decode() reads a QJsonValue or, in place, an entry of an object or array (QJsonValueConstRef): the
// accessors read entries in place, as making a QJsonValue of each costs more than the read itself.
template <typename T>
struct FieldCodec;

template <typename Value>
concept JsonValueRead = std::same_as<Value, QJsonValue> || std::same_as<Value, QJsonValueConstRef>;

// The value of a JSON number when it is a whole number within the 64-bit range; QJsonValue keeps whole
// numbers exact, and a fraction (2.5) or a number beyond the range is no integer.
template <JsonValueRead Value>
std::optional<qint64> exactInteger(const Value& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its default for a fraction or a number out of range; two defaults tell that
    // apart from a stored value equal to one of them.
    const qint64 integer = value.toInteger(0);
    if (integer != 0 || value.toInteger(1) == 0)
        return integer;
    return std::nullopt;
}

template <>
struct FieldCodec<QString> {
    static constexpr QStringView expected = u"text";
    template <JsonValueRead Value>
    static std::optional<QString> decode(const Value& value)
    {
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    }
    static QJsonValue encode(const QString& value) { return value; }
};

template <>
struct FieldCodec<qint64> {
    static constexpr QStringView expected = u"an integer";
    template <JsonValueRead Value>
    static std::optional<qint64> decode(const Value& value)
    {
        return exactInteger(value);
    }
    static QJsonValue encode(qint64 value) { return value; }
};

template <>
struct FieldCodec<bool> {
    static constexpr QStringView expected = u"a boolean";
    template <JsonValueRead Value>
    static std::optional<bool> decode(const Value& value)
    {
        return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
    }
    static QJsonValue encode(bool value) { return value; }
};

template <>
struct FieldCodec<ResponseMap> {
    static constexpr QStringView expected = u"an object";
    template <JsonValueRead Value>
    static std::optional<ResponseMap> decode(const Value& value)
    {
        return value.isObject() ? std::optional(ResponseMap(value.toObject())) : std::nullopt;
    }
    static QJsonValue encode(const ResponseMap& value) { return value.jsonObject(); }
};

template <typename T>
concept SelectionSetValue = std::derived_from<T, SelectionSet>;

template <SelectionSetValue T>
struct FieldCodec<T> {
    static constexpr QStringView expected = u"an object";
    template <JsonValueRead Value>
    static std::optional<T> decode(const Value& value)
    {
        return value.isObject() ? std::optional(T(ResponseMap(value.toObject()))) : std::nullopt;
    }
    static QJsonValue encode(const T& value) { return value.responseMap().jsonObject(); }
};

// The open enumerations: any text decodes, unknown texts to their __unknown case.
template <typename T>
concept EnumerationValue = requires(const T& value, const QString& text)
{
    {
        T::fromRawValue(text)
        } -> std::same_as<T>;
    {
        value.rawValue()
        } -> std::same_as<QString>;
};

template <EnumerationValue T>
struct FieldCodec<T> {
    static constexpr QStringView expected = u"an enumeration value (text)";
    template <JsonValueRead Value>
    static std::optional<T> decode(const Value& value)
    {
        return value.isString() ? std::optional(T::fromRawValue(value.toString())) : std::nullopt;
    }
    static QJsonValue encode(const T& value) { return value.rawValue(); }
};

// Input objects travel only to the service, as the JSON object of their entries.
template <typename T>
requires std::derived_from<T, InputObject>
struct FieldCodec<T> {
    static QJsonValue encode(const T& value) { return value.inputMap(); }
};

template <typename T>
struct FieldCodec<std::optional<T>> {
    static constexpr QStringView expected = FieldCodec<T>::expected;
    template <JsonValueRead Value>
    static std::optional<std::optional<T>> decode(const Value& value)
    {
        if (value.isNull() || value.isUndefined())
            return std::optional<std::optional<T>>(std::in_place);
        auto decoded = FieldCodec<T>::decode(value);
        if (!decoded)
            return std::nullopt;
        return std::optional<std::optional<T>>(std::in_place, std::move(*decoded));
    }
    static QJsonValue encode(const std::optional<T>& value)
    {
        return value ? FieldCodec<T>::encode(*value) : QJsonValue(QJsonValue::Null);
    }
};

template <typename T>
struct FieldCodec<QList<T>> {
    static constexpr QStringView expected = u"a list";
    template <JsonValueRead Value>
    static std::optional<QList<T>> decode(const Value& value)
    {
        if (!value.isArray())
            return std::nullopt;
        const QJsonArray array = value.toArray();
        // Filling a list made at its full size keeps the code of each instantiation small.
        QList<T> items = makeList(array.size());
        T* item = items.data();
        for (const QJsonValueConstRef element : array) {
            auto decoded = FieldCodec<T>::decode(element);
            if (!decoded)
                return std::nullopt;
            *item++ = std::move(*decoded);
        }
        return items;
    }

    static QList<T> makeList(qsizetype size)
    {
        if constexpr (SelectionSetValue<T>)
            return QList<T>(size, T(ResponseMap()));
        else
            return QList<T>(size);
    }
    static QJsonValue encode(const QList<T>& value)
    {
        QJsonArray array;
        for (const T& item : value)
            array.append(FieldCodec<T>::encode(item));
        return array;
    }
};

template <typename T>
QJsonValue toJsonValue(const T& value)
{
    return FieldCodec<T>::encode(value);
}

// The shared accessor routines over a JSON object, for selection sets and input objects alike.
namespace fields {

[[noreturn]] void throwBrokenPrecondition(const QJsonValue& value, const QString& key, QStringView expected);

// Keys are looked up as Latin-1 where the caller can (GraphQL names are ASCII), which QJsonObject compares
// with its own keys fastest, and as UTF-16 elsewhere. The generated accessors look up a ResponseKey, which
// tries the position the key has in the map their selection set expects first.
template <typename Key>
concept FieldKey =
    std::same_as<Key, QLatin1StringView> || std::same_as<Key, QStringView> || std::same_as<Key, ResponseKey>;

template <FieldKey Key>
QJsonObject::const_iterator findEntry(const QJsonObject& map, const Key& key)
{
    if constexpr (std::same_as<Key, ResponseKey>)
        return key.find(map);
    else
        return map.constFind(key);
}

// The entry of a non-null field; throws GraphQLError when it is absent, null or of another kind.
template <typename T, FieldKey Key>
T read(const QJsonObject& map, const Key& key)
{
    const auto entry = findEntry(map, key);
    if (entry != map.constEnd()) {
        if (auto decoded = FieldCodec<T>::decode(*entry))
            return std::move(*decoded);
    }
    throwBrokenPrecondition(entry != map.constEnd() ? QJsonValue(*entry) : QJsonValue(QJsonValue::Undefined),
        key.toString(), FieldCodec<T>::expected);
}

// The entry of a nullable field: none when it is absent, null or of another kind.
template <typename T, FieldKey Key>
std::optional<T> readOptional(const QJsonObject& map, const Key& key)
{
    const auto entry = findEntry(map, key);
    if (entry == map.constEnd() || entry->isNull())
        return std::nullopt;
    return FieldCodec<T>::decode(*entry);
}

} // namespace fields

} // namespace tarnvik::api
