/*
 * Builds laser strokes and hashes them over the same identifier and points that their equality
 * compares, so equal strokes hash alike.
 */
#include "Recorder/Laser/LaserPointer.h"

#include <QHashFunctions>

namespace tarnvik::recorder {

// Each stroke gets a new identifier, so two strokes with the same points are still unequal.
LaserPointer::LaserPointer(QList<QPointF> points) : m_id(QUuid::createUuid()), m_points(std::move(points))
{
}

std::optional<QPointF> LaserPointer::dot() const
{
    // An empty stroke has no end dot.
    if (m_points.isEmpty())
        return std::nullopt;
    return m_points.last();
}

std::size_t qHash(const LaserPointer& stroke, std::size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, stroke.id());
    seed = combine(seed, stroke.points().size());
    for (const QPointF& point : stroke.points()) {
        // 0.0 and -0.0 are equal points, so they hash alike.
        seed = combine(seed, point.x() == 0 ? 0.0 : point.x());
        seed = combine(seed, point.y() == 0 ? 0.0 : point.y());
    }
    return seed;
}

} // namespace tarnvik::recorder
