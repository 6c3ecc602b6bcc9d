#pragma once

#include <QPointF>
#include <QString>

namespace tarnvik::recorder {

// A drag's velocity, classified into a direction and whether it was a flick. `useDelta` selects the
// smaller thresholds, for a per-event movement rather than a velocity.
struct DragMovement {
    enum class Direction {
        up = 1,
        down,
        left,
        right,
        topLeft,
        topRight,
        bottomLeft,
        bottomRight,
    };

    QPointF velocity;
    bool useDelta = false;

    // Horizontal while the vertical part is small, vertical while the horizontal part is small (the
    // vertical test comes first, so a small movement on both axes counts as horizontal), else diagonal.
    Direction direction() const;
    bool isFlick() const;
    // "<DragMovement velocity: (300.0, 40.0), direction: right, isFlick? false, using delta? false>"
    QString description() const;
};

QString directionName(DragMovement::Direction direction);

} // namespace tarnvik::recorder
