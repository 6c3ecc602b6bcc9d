/*
 * Paints one laser stroke with QPainter: an optional glowing dot at its last point, then the line
 * as a widest, faintest pass down to a solid one.
 */
#include "Recorder/Laser/LaserPointerView.h"

#include "Util/Observable.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnvik::recorder {

namespace {

// A shadow of the given radius without offset, as wider and fainter copies under the shape.
constexpr int glowSteps = 4;

QColor withAlpha(QColor color, double alpha)
{
    // The colour arrives by value, so the shared red constant is left unchanged.
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

LaserPointerView::LaserPointerView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LaserPointerView::setLaserPointer(const LaserPointer& laserPointer)
{
    util::publish(this, m_laserPointer, laserPointer, &LaserPointerView::laserPointerChanged);
    // Repaints after every assignment so the view follows each point added.
    update();
}

void LaserPointerView::setShowPoint(bool showPoint)
{
    util::publish(this, m_showPoint, showPoint, &LaserPointerView::showPointChanged);
    update();
}

void LaserPointerView::paint(QPainter* painter)
{
    const QList<QPointF>& points = m_laserPointer.points();
    // An empty stroke paints nothing, not even the dot.
    if (points.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);

    if (m_showPoint) {
        const QPointF centre = points.last();
        painter->setPen(Qt::NoPen);
        // Widest ring first so brighter, narrower rings cover it: step 4 gives radius 9 at alpha
        // 0.0625, step 1 radius 6 at alpha 0.25, then the solid dot of radius 5.
        for (int step = glowSteps; step >= 1; --step) {
            const double radius = dotDiameter / 2 + dotGlowRadius * step / glowSteps;
            painter->setBrush(withAlpha(red, 0.25 / step));
            painter->drawEllipse(centre, radius, radius);
        }
        painter->setBrush(red);
        painter->drawEllipse(centre, dotDiameter / 2, dotDiameter / 2);
    }

    // A path of one point has nothing to stroke.
    if (points.size() < 2)
        return;
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    painter->setBrush(Qt::NoBrush);
    // Step 4 draws width 20 at alpha 0.05, step 1 width 8 at alpha 0.2, and step 0 the solid red
    // line of width 4 on top.
    for (int step = glowSteps; step >= 0; --step) {
        QPen pen(step == 0 ? red : withAlpha(red, 0.2 / step), lineWidth + 2 * glowRadius * step / glowSteps,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter->setPen(pen);
        painter->drawPath(path);
    }
}

} // namespace tarnvik::recorder
