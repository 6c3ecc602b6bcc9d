#pragma once

#include <QString>

#include <optional>

namespace tarnvik::recorder {

// Where an upload goes, chosen before its window opens: the user's library, or a series (whose id may
// be unknown yet, and then none is chosen in advance).
class RecorderDestination {
public:
    enum class Kind {
        library = 1,
        series,
    };

    static RecorderDestination library() { return {Kind::library, std::nullopt}; }
    static RecorderDestination series(std::optional<QString> seriesId)
    {
        return {Kind::series, std::move(seriesId)};
    }

    Kind kind() const { return m_kind; }
    const std::optional<QString>& seriesId() const { return m_seriesId; }

    friend bool operator==(const RecorderDestination&, const RecorderDestination&) = default;

private:
    RecorderDestination(Kind kind, std::optional<QString> seriesId)
        : m_kind(kind), m_seriesId(std::move(seriesId))
    {
    }

    Kind m_kind;
    std::optional<QString> m_seriesId;
};

} // namespace tarnvik::recorder
