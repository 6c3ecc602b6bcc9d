/*
 * Builds a transcript from the service's fragment, converting each section through
 * Section::fromData inside a conversion scope named "Transcript". It then answers questions over
 * the section list: whether display must shorten the transcript, the time span it covers, and
 * which sections overlap a range. Each hash combines the same fields that the defaulted equality
 * compares, so equal values hash alike. The error hashes only its kind, which matches its
 * kind-only equality.
 */
#include "Api/Models/Transcript.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Models/NodeLists.h"

#include <QTextBoundaryFinder>

namespace tarnvik::api {

namespace {

// Counts grapheme clusters rather than UTF-16 code units, so a letter with combining marks counts
// once. toNextBoundary returns -1 once no boundary is left, which ends the loop; empty text gives
// 0.
qsizetype userPerceivedLength(const QString& text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

Transcript Transcript::fromFragment(const graphql::VideoNode::Transcript& fragment)
{
    return converting(u"Transcript", [&] {
        return Transcript {.sections = nodelists::converted(fragment.sections(), &Section::fromData)};
    });
}

bool Transcript::requiresTruncation() const
{
    if (sections.isEmpty())
        return false;
    // Any two or more sections always need shortening, whatever their length; only a lone section
    // is measured.
    if (sections.size() > 1)
        return true;
    // With truncationLength 150, a section of 151 graphemes needs truncation and one of exactly
    // 150 does not.
    return userPerceivedLength(sections.front().text()) > truncationLength;
}

TimeRange Transcript::timeRange() const
{
    if (sections.isEmpty())
        return TimeRange::zero;
    // Follows list order, not the earliest start or latest end, so unsorted sections give a range
    // from the first listed section's start to the last listed one's end.
    return TimeRange {sections.front().timeRange.start, sections.back().timeRange.end};
}

Transcript Transcript::excerpt(const TimeRange& range) const
{
    Transcript excerpt;
    for (const Section& section : sections) {
        // Each overlapping section is kept whole, even where it reaches outside range, so the
        // excerpt's own timeRange can exceed range.
        if (section.timeRange.overlaps(range))
            excerpt.sections.append(section);
    }
    return excerpt;
}

size_t qHash(const Transcript::Cue& cue, size_t seed)
{
    return hashFields(seed, cue.timeRange, cue.speakerName, cue.text);
}

size_t qHash(const Transcript::Section& section, size_t seed)
{
    return hashFields(seed, section.timeRange, section.cues);
}

size_t qHash(const Transcript& transcript, size_t seed)
{
    return hashFields(seed, transcript.sections);
}

TranscriptError TranscriptError::invalidJSON()
{
    return TranscriptError(
        TranscriptErrorKind::invalidJSON, QStringLiteral("The transcript is not valid JSON."), std::nullopt);
}

size_t qHash(const TranscriptError& error, size_t seed)
{
    // Only the kind is hashed, consistent with equality ignoring the message.
    return ::qHash(int(error.kind()), seed);
}

} // namespace tarnvik::api
