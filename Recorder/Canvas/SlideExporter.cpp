/*
 * Collects the content of each non-empty text object, back to front, and joins them with a blank
 * line.
 */
#include "Recorder/Canvas/SlideExporter.h"

namespace tarnvik::recorder {

QString SlideExporter::toPlainText() const
{
    QStringList texts;
    for (const CanvasObject& object : slide.canvasObjects) {
        if (object.isText() && !object.content.isEmpty())
            texts.append(object.content);
    }
    return texts.join(QStringLiteral("\n\n")).trimmed();
}

} // namespace tarnvik::recorder
