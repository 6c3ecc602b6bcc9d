/*
 * Turns a slide background into a list of colours and draws them as a vertical linear gradient.
 * backgroundColors reads the background's kind, gradientStops spaces the colours evenly from 0 to
 * 1, and the view rebuilds the stops from its colours property on each paint.
 */
#include "Recorder/CanvasViews/SlideBackgroundView.h"

#include "Util/Observable.h"

#include <QLinearGradient>
#include <QPainter>

namespace tarnvik::recorder {

QList<QColor> backgroundColors(const SlideBackground& background)
{
    QList<QColor> colors;
    // A solid background yields one colour. Otherwise the background's kind is read as a gradient
    // and yields its stops in order.
    if (const auto* solid = std::get_if<SlideBackground::Solid>(&background.kind()))
        colors.append(solid->color.color());
    else
        for (const uicore::HexColor& stop : std::get<SlideBackground::Gradient>(background.kind()).stops)
            colors.append(stop.color());
    return colors;
}

QList<GradientStop> gradientStops(const QList<QColor>& colors)
{
    QList<GradientStop> stops;
    // A single colour is placed at both 0 and 1, so the gradient fills the whole height with it.
    // An empty list falls through the loop and yields no stops.
    if (colors.size() == 1)
        return {{0, colors.first()}, {1, colors.first()}};
    for (qsizetype index = 0; index < colors.size(); ++index)
        stops.append({double(index) / double(colors.size() - 1), colors[index]});
    return stops;
}

SlideBackgroundView::SlideBackgroundView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
}

void SlideBackgroundView::setColors(const QList<QColor>& colors)
{
    util::publish(this, m_colors, colors, &SlideBackgroundView::colorsChanged);
    // Repaints after every assignment of colours.
    update();
}

void SlideBackgroundView::paint(QPainter* painter)
{
    const QList<GradientStop> stops = gradientStops(m_colors);
    // With no colours, nothing is painted and whatever lies beneath the item shows through.
    if (stops.isEmpty())
        return;
    // The gradient runs from the top centre to the bottom centre, so it varies only vertically.
    QLinearGradient gradient(QPointF(width() / 2, 0), QPointF(width() / 2, height()));
    for (const GradientStop& stop : stops)
        gradient.setColorAt(stop.position, stop.color);
    painter->fillRect(boundingRect(), gradient);
}

} // namespace tarnvik::recorder
