#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QCamera;
class QMediaCaptureSession;


namespace tarnvik::recorder {

// The live picture of one camera, as the camera bubble shows it: mirrored like a mirror, filling the
// item and cropped to keep the picture's proportions, on black, clipped to a circle (a square item)
// while floating and with square corners when it fills the slide. Drawn with the scene, so a
// recording of the canvas captures it.
//
// The camera is opened when `cameraId` names one Qt Multimedia lists; a different id replaces it, the
// same id changes nothing, "" shows black. Pictures reach the item through `videoSink`, so something
// other than a camera can feed it (tests, which have no camera). A camera that cannot be opened is
// logged and leaves the item black; the next change of camera tries again. Main thread only; the
// camera delivers on its own thread and the newest picture is kept.
//   LiveCameraView { cameraId: bubble.cameraId; fullScreen: bubble.isFullScreen; anchors.fill: parent }
class LiveCameraView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cameraId READ cameraId WRITE setCameraId NOTIFY cameraIdChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen WRITE setFullScreen NOTIFY fullScreenChanged)
    Q_PROPERTY(QVideoSink* videoSink READ videoSink CONSTANT)
    // Whether a picture has arrived since the camera last changed.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY hasPictureChanged)

public:
    explicit LiveCameraView(QQuickItem* parent = nullptr);
    ~LiveCameraView() override;

    const QString& cameraId() const { return m_cameraId; }
    void setCameraId(const QString& cameraId);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    QVideoSink* videoSink() const { return m_sink.get(); }
    bool hasPicture() const { return !m_picture.isNull(); }
    // The corner radius the picture is clipped with: half the height floating, none full screen.
    double cornerRadius() const { return m_fullScreen ? 0 : height() / 2; }

    void paint(QPainter* painter) override;

signals:
    void cameraIdChanged(const QString& cameraId);
    void fullScreenChanged(bool fullScreen);
    void hasPictureChanged(bool hasPicture);

private:
    void openCamera();
    void showFrame(const QVideoFrame& frame);

    QString m_cameraId;
    bool m_fullScreen = false;
    QImage m_picture;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace tarnvik::recorder
