#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// A camera's picture as both camera bubbles draw it: the frame mirrored like a mirror (frames come as
// the camera sees them), filling the item and cropped evenly to keep the picture's proportions, on
// black, clipped to a disc (a square item; a rounded rectangle of half its shorter side otherwise) or,
// `fullScreen`, with square corners. Without a frame the shape is black. Drawn with the scene, so a
// recording of the canvas captures it. Main thread only. LiveCamera.qml is its usual place:
//   LiveCameraView { frame: feed.frame; fullScreen: bubble.isFullScreen; anchors.fill: parent }
class LiveCameraView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage frame READ frame WRITE setFrame NOTIFY frameChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)

public:
    explicit LiveCameraView(QQuickItem* parent = nullptr);
    ~LiveCameraView() override;

    const QImage& frame() const { return m_frame; }
    void setFrame(const QImage& frame);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    // The corner radius the picture is clipped with: half the shorter side floating, none full screen.
    double cornerRadius() const { return m_fullScreen ? 0 : std::min(width(), height()) / 2; }

    void paint(QPainter* painter) override;

signals:
    void frameChanged(const QImage& frame);
    void fullScreenChanged(bool fullScreen);

private:
    QImage m_frame;
    bool m_fullScreen = false;
};

} // namespace tarnvik::recorder
