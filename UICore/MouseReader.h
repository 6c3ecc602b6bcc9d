#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::uicore {

// An item that reports every movement of the pointer over it, in its own coordinates (origin at the
// top left):  MouseReader { anchors.fill: parent; onChange: (point) => laser.move(point) }
class MouseReader : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MouseReader(QQuickItem* parent = nullptr);

signals:
    void change(QPointF point);

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
};

} // namespace tarnvik::uicore
