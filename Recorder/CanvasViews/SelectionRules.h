#pragma once

#include "Recorder/Canvas/Slide.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tarnvik::recorder {

// The rules of the editable slide's selection, apart from the scene that shows it. Coordinates are
// canvas points, origin at the top left, y downward.

// A single selection dims every other object to this opacity.
inline constexpr double dimmedObjectOpacity = 0.25;
// The frame around a multiple selection lies this far outside the selected objects.
inline constexpr double selectionFrameMargin = 10;
// A drag of the selection frame starts after the pointer has moved this far.
inline constexpr double selectionFrameDragThreshold = 10;

// The rubber band of a drag from `start` by `translation`, with positive width and height whichever
// way the drag went.
QRectF rubberBand(const QPointF& start, const QSizeF& translation);

// The frame drawn around the selection: only for two or more selected objects, around those whose
// view has reported its frame (`rects`, by object id), grown by the margin on every side. Nothing
// when fewer than two are selected or none of them has a frame yet.
std::optional<QRectF> selectionBounds(const Slide& slide, const QHash<QString, QRectF>& rects);

// 0.25 when exactly one object is selected and it is another one; 1 otherwise.
double objectOpacity(const Slide& slide, const QString& objectId);

// What a drag moves by since its previous change: the translation so far less the one seen then
// (nothing seen yet: the whole translation), so that a drag of 30 points in three steps of 10 moves
// by 30, not 60.
QSizeF dragIncrement(const QSizeF& translation, const std::optional<QSizeF>& lastTranslation);

// How far a selected text or emoji object is lifted so that an on-screen keyboard of `keyboardHeight`
// points does not cover it; 0 for images, unselected objects and without a keyboard (desktops have
// none). The object's y lies within limit = half the canvas height − (keyboard + 48); beyond it the
// object is lifted by (y − limit + 80).
double keyboardOffset(
    const CanvasObject& object, bool isSelected, double keyboardHeight, double canvasHeight);
// A selected object is dragged by the object view only while no keyboard covers the canvas.
bool isDragEnabled(bool isSelected, double keyboardHeight);

// What a tap on an object does to its selection.
enum class ObjectTapEffect {
    select = 1,
    deselect,
    none, // a selected floating text or emoji stays selected: the tap edits it
};
ObjectTapEffect objectTapEffect(const CanvasObject& object, bool isSelected);

} // namespace tarnvik::recorder
