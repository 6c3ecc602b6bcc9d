/*
 * Stores a presentation as one JSON object holding its slide list, and judges whether it is dirty.
 */
#include "Recorder/Canvas/Presentation.h"

#include "Recorder/Canvas/CanvasCoding.h"

namespace tarnvik::recorder {

namespace {
const QString slidesKey = QStringLiteral("slides");
}

bool Presentation::isDirty() const
{
    // No slides is clean; a single slide is dirty only if that slide reports so.
    return slides.size() > 1 || (slides.size() == 1 && slides.first().isDirty());
}

QJsonObject Presentation::toJson() const
{
    return {{slidesKey, recorder::toJson(slides)}};
}

Presentation Presentation::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return {coding::decodeMember(object, slidesKey, codingPath, &slidesFromJson)};
}

} // namespace tarnvik::recorder
