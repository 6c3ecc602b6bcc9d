#pragma once

#include "Recorder/Laser/LaserPointer.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// Draws one laser-pointer stroke over the whole area of the view that holds it: a red line of 4
// points with round ends and joins and a red glow, and, when asked, a red dot of 10 points at its
// last point. A stroke of one point draws no line. In QML (import Tarnvik.Recorder):
//   LaserPointerView { anchors.fill: parent; laserPointer: model.stroke; showPoint: model.isDrawing }
class LaserPointerView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarnvik::recorder::LaserPointer laserPointer READ laserPointer WRITE setLaserPointer NOTIFY
            laserPointerChanged)
    Q_PROPERTY(bool showPoint READ showPoint WRITE setShowPoint NOTIFY showPointChanged)

public:
    // The platform's standard red.
    static constexpr QColor red {255, 59, 48};
    static constexpr double lineWidth = 4;
    static constexpr double glowRadius = 8;
    static constexpr double dotDiameter = 10;
    static constexpr double dotGlowRadius = 4;

    explicit LaserPointerView(QQuickItem* parent = nullptr);

    const LaserPointer& laserPointer() const { return m_laserPointer; }
    void setLaserPointer(const LaserPointer& laserPointer);
    bool showPoint() const { return m_showPoint; }
    void setShowPoint(bool showPoint);

    void paint(QPainter* painter) override;

signals:
    void laserPointerChanged(const tarnvik::recorder::LaserPointer& laserPointer);
    void showPointChanged(bool showPoint);

private:
    LaserPointer m_laserPointer;
    bool m_showPoint = false;
};

} // namespace tarnvik::recorder
