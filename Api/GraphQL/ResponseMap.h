#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarnvik::api {

// The JSON object a selection set wraps: response keys to values, each of which may be null. Copies share
// storage until one of them writes (QJsonObject is implicitly shared). Integers are held exactly across
// the whole 64-bit range; an enumeration value is held as its raw text.
class ResponseMap {
public:
    ResponseMap() = default;
    explicit ResponseMap(QJsonObject object);
    // Qt's QJsonObject(QJsonObject&&) takes a reference and drops the other's, two atomic operations; a
    // map moves along each view and optional it is read through, so moves swap instead.
    ResponseMap(const ResponseMap&) = default;
    ResponseMap(ResponseMap&& other) noexcept { m_object.swap(other.m_object); }
    ResponseMap& operator=(const ResponseMap&) = default;
    ResponseMap& operator=(ResponseMap&& other) noexcept
    {
        m_object.swap(other.m_object);
        return *this;
    }
    ~ResponseMap() = default;

    // A new map whose only entry is "__typename".
    static ResponseMap withTypename(QStringView typeName);

    const QJsonObject& jsonObject() const { return m_object; }
    // Undefined when the key is absent, null when it holds null.
    QJsonValue value(QStringView key) const { return m_object.value(key); }
    bool contains(QStringView key) const { return m_object.contains(key); }
    qsizetype size() const { return m_object.size(); }
    QStringList keys() const { return m_object.keys(); }

    void insert(QStringView key, const QJsonValue& value) { m_object.insert(key, value); }
    // Writes every entry of the other map over this one; entries that the other map lacks stay.
    void merge(const ResponseMap& other);

    friend bool operator==(const ResponseMap& a, const ResponseMap& b) { return a.m_object == b.m_object; }

private:
    QJsonObject m_object;
};

} // namespace tarnvik::api
