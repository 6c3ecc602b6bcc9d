/*
 * Holds the pure rules behind selecting on the editable slide: the rubber-band rectangle, the
 * frame around a multiple selection, dimming, drag increments, lifting an object above an
 * on-screen keyboard, and what a tap does. Each function depends only on its arguments and the
 * slide it is given.
 */
#include "Recorder/CanvasViews/SelectionRules.h"

namespace tarnvik::recorder {

namespace {

// Lifting starts this far above the keyboard, and lifts this much beyond the limit.
constexpr double keyboardClearance = 48;
constexpr double keyboardLift = 80;

} // namespace

QRectF rubberBand(const QPointF& start, const QSizeF& translation)
{
    // normalized() turns a negative drag into a positive rectangle. Example: a drag from (100,100)
    // by (−40,−30) gives a 40×30 rect at (60,70).
    return QRectF(start, translation).normalized();
}

std::optional<QRectF> selectionBounds(const Slide& slide, const QHash<QString, QRectF>& rects)
{
    if (!slide.hasMultipleSelection())
        return std::nullopt;
    std::optional<QRectF> united;
    // Selected objects whose view has not reported a frame yet are skipped rather than ending the
    // union.
    for (const CanvasObject& object : slide.selectedObjects()) {
        const auto rect = rects.constFind(object.id);
        if (rect == rects.constEnd())
            continue;
        united = united ? united->united(*rect) : *rect;
    }
    if (!united)
        return std::nullopt;
    return united->adjusted(
        -selectionFrameMargin, -selectionFrameMargin, selectionFrameMargin, selectionFrameMargin);
}

double objectOpacity(const Slide& slide, const QString& objectId)
{
    const QStringList& selected = slide.selectedObjectIds();
    // With no selection or with several selected objects, every object stays fully opaque.
    return selected.size() == 1 && selected.constFirst() != objectId ? dimmedObjectOpacity : 1.0;
}

QSizeF dragIncrement(const QSizeF& translation, const std::optional<QSizeF>& lastTranslation)
{
    return translation - lastTranslation.value_or(QSizeF(0, 0));
}

double keyboardOffset(const CanvasObject& object, bool isSelected, double keyboardHeight, double canvasHeight)
{
    if (!isSelected || keyboardHeight <= 0 || object.isImage())
        return 0;
    // Example: a canvas 800 high with a 300-point keyboard gives limit = 400 − 348 = 52. An object
    // at y 100 is then lifted by −(100 − 52 + 80) = −128.
    const double limit = 0.5 * canvasHeight - (keyboardHeight + keyboardClearance);
    const double y = object.translation().y();
    return y > limit ? -(y - limit + keyboardLift) : 0;
}

bool isDragEnabled(bool isSelected, double keyboardHeight)
{
    // Unselected objects can always be dragged. A selected one is locked only while a keyboard has
    // a positive height.
    return !isSelected || keyboardHeight <= 0;
}

ObjectTapEffect objectTapEffect(const CanvasObject& object, bool isSelected)
{
    if (!isSelected)
        return ObjectTapEffect::select;
    // A tap on a selected full-screen object or image deselects it. Selected floating text or
    // emoji stay selected so that the tap can edit them.
    if (object.isFullScreen() || object.isImage())
        return ObjectTapEffect::deselect;
    return ObjectTapEffect::none;
}

} // namespace tarnvik::recorder
