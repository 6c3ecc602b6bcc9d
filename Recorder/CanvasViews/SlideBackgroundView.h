#pragma once

#include "Recorder/Canvas/SlideBackground.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// The colours a background draws, top to bottom: one for a solid colour, the stops of a gradient.
QList<QColor> backgroundColors(const SlideBackground& background);

// A gradient's stops laid out top to bottom: evenly spaced from 0 to 1. None draws nothing; a single
// colour fills the whole height.
struct GradientStop {
    double position = 0;
    QColor color;
    bool operator==(const GradientStop&) const = default;
};
QList<GradientStop> gradientStops(const QList<QColor>& colors);

// Draws a slide background filling the item: one colour, or a vertical linear gradient from the
// first colour at the top edge to the last at the bottom. It sets no frame, clip or padding of its
// own. In QML (import Tarnvik.Recorder):
//   SlideBackgroundView { anchors.fill: parent; colors: editor.backgroundColors }
class SlideBackgroundView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit SlideBackgroundView(QQuickItem* parent = nullptr);

    const QList<QColor>& colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);

    void paint(QPainter* painter) override;

signals:
    void colorsChanged(const QList<QColor>& colors);

private:
    QList<QColor> m_colors;
};

} // namespace tarnvik::recorder
