// A transcript section and its conversion; its log lines name this file.
#include "Api/Core/ConversionError.h"
#include "Api/Core/Logging.h"
#include "Api/Models/DebugText.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/Transcript.h"

#include <limits>

namespace tarnvik::api {

namespace {

// The cue's times are taken as sent. A missing text becomes an empty string, while a missing
// speaker stays absent.
Transcript::Cue transcriptCue(const graphql::VideoNode::Transcript::Section::Cue& data)
{
    return Transcript::Cue {
        .timeRange = TimeRange {data.startTime(), data.endTime()},
        .speakerName = data.speakerName(),
        .text = data.text().value_or(QString()),
    };
}

} // namespace

Transcript::Section Transcript::Section::fromData(const graphql::VideoNode::Transcript::Section& data)
{
    return converting(u"Transcript.Section", [&] {
        // Cues are converted before the range is checked because repairing the end may need the
        // last cue's end.
        Section section {.timeRange = {}, .cues = nodelists::converted(data.cues(), &transcriptCue)};
        const TimeRange sent {data.startTime(), data.endTime()};
        section.timeRange = sent;
        // Example: a section sent as 5000 to 4000 whose last cue ends at 4800 gets end 4800. The
        // same section without cues gets end 5001.
        if (sent.isInvalid()) {
            // One millisecond after the start, without overflowing at the last representable one.
            const qint64 oneAfterStart =
                sent.start < std::numeric_limits<qint64>::max() ? sent.start + 1 : sent.start;
            const qint64 fixedEnd =
                section.cues.isEmpty() ? oneAfterStart : section.cues.back().timeRange.end;
            // The log line carries the range as sent and the end chosen in its place.
            logger().error(QStringLiteral("section has invalid time range: %1, applying fixed end time of %2")
                               .arg(sent.debugDescription(), QString::number(fixedEnd)));
            section.timeRange.end = fixedEnd;
        }
        return section;
    });
}

QString Transcript::Section::text() const
{
    QStringList texts;
    texts.reserve(cues.size());
    for (const Cue& cue : cues)
        texts.append(cue.text);
    // A cue with empty text still adds a separator, so texts "a", "" and "b" give "a  b"; no cues
    // gives an empty string.
    return texts.join(u' ');
}

std::optional<QString> Transcript::Section::speakerName() const
{
    if (cues.isEmpty())
        return std::nullopt;
    // Only the first cue decides, even if later cues name other speakers or this one has none.
    return cues.front().speakerName;
}

QString Transcript::Section::debugDescription() const
{
    return QStringLiteral("<Section timeRange: %1, speaker: %2, text: %3, cues: %4>")
        .arg(timeRange.debugDescription(), optionalDebugText(speakerName()), text(),
            QString::number(cues.size()));
}

} // namespace tarnvik::api
