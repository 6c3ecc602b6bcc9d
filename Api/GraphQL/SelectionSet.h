#pragma once

#include "Api/GraphQL/FieldCodec.h"
#include "Api/GraphQL/FragmentView.h"
#include "Api/GraphQL/ResponseKey.h"
#include "Api/GraphQL/ResponseMap.h"
#include "Api/GraphQL/Selection.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tarnvik::api {

// The base of every generated selection set: a typed view over one ResponseMap, with value semantics.
// A set, each view made from it and each copy hold their own copy of the map (sharing storage until one
// of them writes); a write through a view changes only that view until it is assigned back.
//
// The routines below serve every generated accessor. A non-null accessor presumes its entry, which the
// response checker and the memberwise initialisers make sure of; over a map made in another way that
// lacks the entry it throws GraphQLError, never crashes.
class SelectionSet {
public:
    const ResponseMap& responseMap() const { return m_responseMap; }
    void setResponseMap(ResponseMap responseMap) { m_responseMap = std::move(responseMap); }

    // "__typename": the object's concrete schema type.
    QString typename_() const;
    void setTypename_(const QString& value);

protected:
    explicit SelectionSet(ResponseMap responseMap);
    SelectionSet(const SelectionSet&) = default;
    SelectionSet(SelectionSet&&) = default;
    SelectionSet& operator=(const SelectionSet&) = default;
    SelectionSet& operator=(SelectionSet&&) = default;
    ~SelectionSet() = default;

    // The accessors' routines, one per kind of field, with the field's response key. A getter of
    // a non-null field throws GraphQLError when its entry is absent, null or of another kind; a getter of a
    // nullable field yields none then.
    QString readText(const ResponseKey& key) const;
    std::optional<QString> readOptionalText(const ResponseKey& key) const;
    qint64 readInteger(const ResponseKey& key) const;
    std::optional<qint64> readOptionalInteger(const ResponseKey& key) const;
    bool readBoolean(const ResponseKey& key) const;
    std::optional<bool> readOptionalBoolean(const ResponseKey& key) const;
    ResponseMap readObject(const ResponseKey& key) const;
    std::optional<ResponseMap> readOptionalObject(const ResponseKey& key) const;

    template <typename Enumeration>
    Enumeration readEnumeration(const ResponseKey& key) const
    {
        return Enumeration::fromRawValue(readEnumerationText(key));
    }

    template <typename Enumeration>
    std::optional<Enumeration> readOptionalEnumeration(const ResponseKey& key) const
    {
        const std::optional<QString> text = readOptionalText(key);
        return text ? std::optional(Enumeration::fromRawValue(*text)) : std::nullopt;
    }

    template <typename Set>
    std::optional<Set> readOptionalSet(const ResponseKey& key) const
    {
        std::optional<ResponseMap> map = readOptionalObject(key);
        return map ? std::optional(Set(std::move(*map))) : std::nullopt;
    }

    // Lists, of any shape.
    template <typename T>
    T readField(const ResponseKey& key) const
    {
        return fields::read<T>(m_responseMap.jsonObject(), key);
    }

    template <typename T>
    std::optional<T> readOptionalField(const ResponseKey& key) const
    {
        return fields::readOptional<T>(m_responseMap.jsonObject(), key);
    }

    // Writes the value under the key; none stays in the map as an explicit null.
    void writeValue(QStringView key, const QJsonValue& value);

    template <typename T>
    void writeField(QStringView key, const T& value)
    {
        writeValue(key, FieldCodec<T>::encode(value));
    }

    // The As<Type> view over the same map when "__typename" is one of the view's possible types.
    template <typename View>
    std::optional<View> inlineFragment() const
    {
        if (!View::possibleTypes().contains(typename_()))
            return std::nullopt;
        return View(m_responseMap);
    }

    // Assigning a view replaces the whole map; assigning none changes nothing.
    template <typename View>
    void replaceWithInlineFragment(const std::optional<View>& view)
    {
        if (view)
            m_responseMap = view->responseMap();
    }

    void mergeResponseMap(const ResponseMap& other) { m_responseMap.merge(other); }

private:
    QString readEnumerationText(const ResponseKey& key) const;

    ResponseMap m_responseMap;
};

} // namespace tarnvik::api
