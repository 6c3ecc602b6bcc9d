#pragma once

#include <QString>

#include <iterator>

namespace tarnvik::util {

// English plurals for the few words the program counts: "person" becomes "people", every other word
// takes an "s". A count of exactly 1 keeps the word; 0 and negative counts take the plural.
struct Inflect {
    static QString pluralize(const QString& word);
    static QString pluralize(const QString& word, qint64 count);
    // "1 person", "2 people", "0 people".
    static QString pluralizeWithLeadingCount(const QString& word, qint64 count);

    template <typename Collection>
    requires requires(const Collection& c) { std::size(c); }
    static QString pluralize(const QString& word, const Collection& collection)
    {
        return pluralize(word, qint64(std::size(collection)));
    }

    template <typename Collection>
    requires requires(const Collection& c) { std::size(c); }
    static QString pluralizeWithLeadingCount(const QString& word, const Collection& collection)
    {
        return pluralizeWithLeadingCount(word, qint64(std::size(collection)));
    }
};

} // namespace tarnvik::util
