/*
 * Joins each slide's plain text, given its zero-based index, with a "---" line between, and trims
 * the result; no slides give an empty string.
 */
#include "Recorder/Canvas/PresentationExporter.h"

#include "Recorder/Canvas/SlideExporter.h"

namespace tarnvik::recorder {

QString PresentationExporter::toPlainText() const
{
    QStringList texts;
    for (qsizetype index = 0; index < presentation.slides.size(); ++index)
        texts.append(SlideExporter {presentation.slides.at(index), index}.toPlainText());
    return texts.join(QStringLiteral("\n\n---\n\n")).trimmed();
}

} // namespace tarnvik::recorder
