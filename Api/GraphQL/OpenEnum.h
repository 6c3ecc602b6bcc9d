#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <span>

namespace tarnvik::api {

namespace openenum {
// Unicode text equality under canonical equivalence, and a hash that agrees with it.
bool canonicallyEqual(const QString& a, const QString& b);
size_t canonicalHash(const QString& text, size_t seed);
// The position of the raw text that the text equals under canonical equivalence; none for another text.
std::optional<size_t> knownIndex(std::span<const QStringView> rawValues, const QString& text);
} // namespace openenum

// A schema enumeration that stays open: besides its known cases it has the case unknown_ (GraphQL's
// "__unknown"), which carries any other text, so that a value the service adds later decodes without
// error and travels back unchanged.
//
// `Cases` (generated per enumeration) declares `enum Case { first = 1, ..., unknown_ }` and
// `rawValues`, the known cases' raw texts in declaration order; its enumerators are reachable through
// this class, as in VideoVisibility::linkOnly.
template <typename Cases>
class OpenEnum : public Cases {
public:
    using Case = typename Cases::Case;

    static_assert(Cases::unknown_ == Case(Cases::rawValues.size() + 1), "unknown_ follows the known cases");

    // Implicit: a known case is a value, as in `VideoVisibility visibility = VideoVisibility::draft;`.
    OpenEnum(Case knownCase) : m_case(knownCase) { }

    // Total: a known raw text gives its case (case-sensitive, nothing trimmed, but in any canonically
    // equivalent composition: "LI\u212AE" with a Kelvin sign is LIKE), any other text, the empty one
    // included, gives unknown_ carrying the text.
    static OpenEnum fromRawValue(const QString& rawValue)
    {
        if (const std::optional<size_t> index = openenum::knownIndex(Cases::rawValues, rawValue))
            return OpenEnum(Case(*index + 1));
        return unknownValue(rawValue);
    }

    // unknown_ carrying the text, even a known case's own raw text, which then stays apart from that case.
    static OpenEnum unknownValue(QString rawValue)
    {
        OpenEnum value(Cases::unknown_);
        value.m_unknownRawValue = std::move(rawValue);
        return value;
    }

    QString rawValue() const
    {
        return m_case == Cases::unknown_ ? m_unknownRawValue
                                         : Cases::rawValues[size_t(m_case) - 1].toString();
    }

    // The case; unknown_ for a text the enumeration does not know.
    Case knownCase() const { return m_case; }

    // The known cases in declaration order, never unknown_.
    static QList<OpenEnum> allCases()
    {
        QList<OpenEnum> cases;
        for (size_t i = 0; i < Cases::rawValues.size(); ++i)
            cases.push_back(OpenEnum(Case(i + 1)));
        return cases;
    }

    // A known case never equals unknown_, even one carrying the known case's own raw text.
    friend bool operator==(const OpenEnum& a, const OpenEnum& b)
    {
        if (a.m_case != b.m_case)
            return false;
        return a.m_case != Cases::unknown_
            || openenum::canonicallyEqual(a.m_unknownRawValue, b.m_unknownRawValue);
    }

    // By the raw text alone, so equal values hash alike.
    friend size_t qHash(const OpenEnum& value, size_t seed = 0)
    {
        return openenum::canonicalHash(value.rawValue(), seed);
    }

private:
    Case m_case;
    QString m_unknownRawValue;
};

} // namespace tarnvik::api
