#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <optional>

namespace tarnvik::recorder {

// One laser-pointer stroke: a new identifier of its own and the points in the order they were drawn,
// in the coordinates of the view that holds it. The views that hold strokes decide when they start,
// end and fade. In QML a value (laserPointer) whose id and points can be read.
class LaserPointer {
    Q_GADGET
    QML_VALUE_TYPE(laserPointer)
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(QList<QPointF> points READ points CONSTANT)

public:
    explicit LaserPointer(QList<QPointF> points = {});

    const QUuid& id() const { return m_id; }
    const QList<QPointF>& points() const { return m_points; }
    void add(const QPointF& point) { m_points.append(point); }
    // The last point: where the stroke's end dot goes.
    std::optional<QPointF> dot() const;
    bool hasPoints() const { return !m_points.isEmpty(); }

    // Equal when the identifiers and every point are.
    bool operator==(const LaserPointer&) const = default;

private:
    QUuid m_id;
    QList<QPointF> m_points;
};

// Combines the identifier, the number of points, then each point's x and y.
std::size_t qHash(const LaserPointer& stroke, std::size_t seed = 0) noexcept;

} // namespace tarnvik::recorder

Q_DECLARE_METATYPE(tarnvik::recorder::LaserPointer)
