#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QList>

#include <optional>

namespace tarnvik::api {

// Feeds the fields of a model, in declaration order, into one hash, the way the models' equality
// compares them: a point in time by its instant, an optional by a present-or-absent mark and then its
// value, a list by its length and then its elements in order. Everything else through its qHash.
class Hasher {
public:
    explicit Hasher(size_t seed) : m_hash(seed) { }

    template <typename T>
    Hasher& add(const T& value)
    {
        // Qt's qHash for its own and the built-in types, a model's own through argument-dependent lookup;
        // without the using-declaration the models' qHash overloads would hide Qt's.
        using ::qHash;
        // The combining step of boost::hash_combine.
        m_hash ^= qHash(value, 0) + 0x9e3779b9 + (m_hash << 6) + (m_hash >> 2);
        return *this;
    }

    Hasher& add(const QDateTime& value) { return add(value.toMSecsSinceEpoch()); }

    template <typename T>
    Hasher& add(const std::optional<T>& value)
    {
        add(value.has_value());
        return value ? add(*value) : *this;
    }

    template <typename T>
    Hasher& add(const QList<T>& values)
    {
        add(values.size());
        for (const T& value : values)
            add(value);
        return *this;
    }

    size_t result() const { return m_hash; }

private:
    size_t m_hash;
};

// A model's hash: qHash(model, seed) returns hashFields(seed, model.first, model.second, ...).
template <typename... Fields>
size_t hashFields(size_t seed, const Fields&... fields)
{
    Hasher hasher(seed);
    (hasher.add(fields), ...);
    return hasher.result();
}

} // namespace tarnvik::api
