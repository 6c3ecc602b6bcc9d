#pragma once

#include "Api/GraphQL/FieldCodec.h"

#include <QJsonObject>
#include <QStringView>

#include <optional>

namespace tarnvik::api {

// The base of every generated input object: the map of its entries as they go to the service, with
// typed accessors. A getter over a map that lacks its entry, or holds another kind there, throws
// GraphQLError (the generated initialisers and setters never leave it so).
class InputObject {
public:
    const QJsonObject& inputMap() const { return m_inputMap; }
    void setInputMap(QJsonObject inputMap) { m_inputMap = std::move(inputMap); }

protected:
    InputObject() = default;
    InputObject(const InputObject&) = default;
    InputObject(InputObject&&) = default;
    InputObject& operator=(const InputObject&) = default;
    InputObject& operator=(InputObject&&) = default;
    ~InputObject() = default;

    template <typename T>
    T readEntry(QStringView key) const
    {
        return fields::read<T>(m_inputMap, key);
    }

    template <typename T>
    std::optional<T> readOptionalEntry(QStringView key) const
    {
        return fields::readOptional<T>(m_inputMap, key);
    }

    template <typename T>
    void writeEntry(QStringView key, const T& value)
    {
        m_inputMap.insert(key, FieldCodec<T>::encode(value));
    }

private:
    QJsonObject m_inputMap;
};

} // namespace tarnvik::api
