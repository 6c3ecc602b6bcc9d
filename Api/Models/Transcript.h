#pragma once

#include "Api/GraphQL/Fragments/VideoNode.h"
#include "Api/Models/TimeRange.h"
#include "Util/Error.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnvik::api {

// The transcript of a video's speech: sections of timed cues, in the order the service sent them. It is
// an annotation on the video's timeline spanning from its first section's start to its last section's
// end (in list order).
struct Transcript {
    // A timed piece of text and who speaks it.
    struct Cue {
        TimeRange timeRange; // as sent, never repaired
        std::optional<QString> speakerName;
        QString text; // empty when the service sent none

        friend bool operator==(const Cue&, const Cue&) = default;
    };

    // A run of cues.
    struct Section {
        TimeRange timeRange;
        QList<Cue> cues;

        // A section that ends before it starts is repaired, not refused: its end becomes the last cue's
        // end, or its start plus 1 without cues, and the repair is logged. Cues are taken as sent.
        static Section fromData(const graphql::VideoNode::Transcript::Section& data);

        // The cues' texts joined by single spaces.
        QString text() const;
        // The first cue's speaker; later cues are not consulted.
        std::optional<QString> speakerName() const;
        // "<Section timeRange: 1000 — 5000, speaker: Optional("Ann"), text: Hello there, cues: 2>"
        QString debugDescription() const;

        friend bool operator==(const Section&, const Section&) = default;
    };

    // Longer texts are shortened where a transcript is shown.
    static constexpr qsizetype truncationLength = 150;

    QList<Section> sections;

    static Transcript fromFragment(const graphql::VideoNode::Transcript& fragment);

    bool isEmpty() const { return sections.isEmpty(); }
    // More than one section, or one whose text has more than truncationLength user-perceived characters.
    bool requiresTruncation() const;
    // From the first section's start to the last section's end; 0 to 0 without sections.
    TimeRange timeRange() const;
    // The sections that overlap the range (touching is not enough), whole and in their order.
    Transcript excerpt(const TimeRange& range) const;

    friend bool operator==(const Transcript&, const Transcript&) = default;
};

size_t qHash(const Transcript::Cue& cue, size_t seed = 0);
size_t qHash(const Transcript::Section& section, size_t seed = 0);
size_t qHash(const Transcript& transcript, size_t seed = 0);

enum class TranscriptErrorKind {
    invalidJSON = 1,
};

// The one failure of a transcript: data that is no transcript in JSON. The conversion from the
// service's answer raises none (a section with a bad time range is repaired, not refused). Two errors
// are equal, and hash alike, by their kind; the text form is the kind alone, "invalidJSON".
class TranscriptError : public util::KindedError<TranscriptErrorKind> {
public:
    static TranscriptError invalidJSON();

    friend bool operator==(const TranscriptError& first, const TranscriptError& second)
    {
        return first.kind() == second.kind();
    }

private:
    using KindedError::KindedError;
};

size_t qHash(const TranscriptError& error, size_t seed = 0);

} // namespace tarnvik::api
