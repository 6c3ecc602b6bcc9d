#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::app {

// The camera bubble's picture: the camera's frame mirrored (the user sees themselves as in a mirror),
// filling a disc the size of the item and cropped to it, never letterboxed. Without a frame, or while
// `frameVisible` is false (a camera being changed), the disc is black.
class CameraFrameView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(bool frameVisible READ frameVisible WRITE setFrameVisible NOTIFY frameVisibleChanged)

public:
    explicit CameraFrameView(QQuickItem* parent = nullptr);

    const QImage& frame() const { return m_frame; }
    void setFrame(const QImage& frame);
    bool frameVisible() const { return m_frameVisible; }
    void setFrameVisible(bool visible);

    void paint(QPainter* painter) override;

signals:
    void frameChanged(const QImage& frame);
    void frameVisibleChanged(bool visible);

private:
    QImage m_frame;
    bool m_frameVisible = true;
};

} // namespace tarnvik::app
