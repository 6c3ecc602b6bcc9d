/*
 * Holds where a slide's camera bubble sits, and keeps its offset finite through setOffset(), which
 * both the constructor and the reader go through. unanchor() folds an anchor into the offset,
 * using the bubble's distance from the canvas centre. The JSON pair always writes the mode, and
 * writes the anchor and offset only when they are set.
 */
#include "Recorder/Canvas/CameraPosition.h"

#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasMetrics.h"

#include <cmath>

namespace tarnvik::recorder {

namespace {

const QString anchorKey = QStringLiteral("anchor");
const QString offsetKey = QStringLiteral("offset");
const QString modeKey = QStringLiteral("mode");

// How far the centre of a bubble tied to the anchor lies from the canvas centre.
QSizeF centreDistance(Anchor anchor, const QRectF& canvas)
{
    // The bubble's centre lies half a default camera size in from each edge: on a canvas 1000
    // wide, dx is 500 minus that half, and a left anchor gives -dx.
    const double inset = CanvasMetrics::defaultCameraSize / 2;
    const double dx = canvas.width() * 0.5 - inset;
    const double dy = canvas.height() * 0.5 - inset;
    switch (anchor) {
    case Anchor::topLeft:
        return {-dx, -dy};
    case Anchor::top:
        return {0, -dy};
    case Anchor::topRight:
        return {dx, -dy};
    case Anchor::left:
        return {-dx, 0};
    case Anchor::center:
        return {0, 0};
    case Anchor::right:
        return {dx, 0};
    case Anchor::bottomLeft:
        return {-dx, dy};
    case Anchor::bottom:
        return {0, dy};
    case Anchor::bottomRight:
        return {dx, dy};
    }
    Q_UNREACHABLE();
    return {};
}

bool isZero(const QRectF& rect)
{
    // Only the all-zero rectangle counts; a canvas with zero width but some height still takes
    // part in the move.
    return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0;
}

bool exactlyEqual(const std::optional<QSizeF>& a, const std::optional<QSizeF>& b)
{
    // Compares with == rather than QSizeF's fuzzy operator==. Two absent offsets are equal; one
    // absent and one present are not.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->width() == b->width() && a->height() == b->height();
}

} // namespace

CameraPosition::CameraPosition(
    std::optional<Anchor> anchor, std::optional<QSizeF> offset, CanvasObject::PresentationMode mode)
    : anchor(anchor), mode(mode)
{
    setOffset(offset);
}

bool CameraPosition::setOffset(const std::optional<QSizeF>& offset)
{
    if (offset && !(std::isfinite(offset->width()) && std::isfinite(offset->height())))
        return false;
    m_offset = offset;
    return true;
}

CameraPosition CameraPosition::initial()
{
    return {Anchor::bottomLeft, std::nullopt, CanvasObject::PresentationMode::floating};
}

void CameraPosition::unanchor(const QRectF& canvas)
{
    // With anchor right, offset (10, 5) and a finite canvas, the offset becomes (10 + dx, 5) and
    // the anchor goes. When there is no move, the offset stays as it was.
    const bool movable = anchor && *anchor != Anchor::center && m_offset && !isZero(canvas);
    // A canvas whose size is not finite gives no place to measure from: nothing changes.
    if (movable && !setOffset(*m_offset + centreDistance(*anchor, canvas)))
        return;
    anchor.reset();
}

QJsonObject CameraPosition::toJson() const
{
    QJsonObject object {{modeKey, recorder::toJson(mode)}};
    if (anchor)
        object.insert(anchorKey, recorder::toJson(*anchor));
    if (m_offset)
        object.insert(offsetKey, coding::encodeSize(*m_offset, QStringLiteral("the camera offset")));
    return object;
}

CameraPosition CameraPosition::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    CameraPosition position;
    if (const std::optional<QJsonValue> anchor = coding::optionalValue(object, anchorKey))
        position.anchor = anchorFromJson(*anchor, util::json::childPath(codingPath, anchorKey));
    if (const std::optional<QJsonValue> offset = coding::optionalValue(object, offsetKey))
        position.setOffset(coding::decodeSize(*offset, util::json::childPath(codingPath, offsetKey)));
    // The mode is required, so a missing one throws; a missing or null anchor or offset is left
    // absent.
    position.mode = coding::decodeMember(object, modeKey, codingPath, &presentationModeFromJson);
    return position;
}

bool operator==(const CameraPosition& a, const CameraPosition& b)
{
    return a.anchor == b.anchor && exactlyEqual(a.m_offset, b.m_offset) && a.mode == b.mode;
}

} // namespace tarnvik::recorder
