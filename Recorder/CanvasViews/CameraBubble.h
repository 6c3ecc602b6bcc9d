#pragma once

#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/LiveCamera/CameraFeed.h"

#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarnvik::recorder {

// What the camera bubble of the current slide (SlideCameraOverlayView.qml) needs: where the slide's
// camera position puts it on the canvas, whether the camera is on, and what a drag, the full-screen
// toggle and the camera menu do to the slide. Every change is one assignment of the slide into the
// slideshow. It has `feed` show the chosen camera while the camera is on, and none while it is off.
// Main thread only.
//   CameraBubble { slideshow: theSlideshow; feed: theCameraFeed }
class CameraBubble : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        tarnvik::recorder::Slideshow* slideshow READ slideshow WRITE setSlideshow NOTIFY slideshowChanged)
    // The camera is switched on: the bubble is shown.
    Q_PROPERTY(bool isShown READ isShown NOTIFY cameraChanged)
    // The live picture the bubble shows; not owned.
    Q_PROPERTY(tarnvik::recorder::CameraFeed* feed READ feed WRITE setFeed NOTIFY feedChanged)
    // The "Camera" menu's entries, one per camera in the device manager's order.
    Q_PROPERTY(QStringList cameraTitles READ cameraTitles NOTIFY cameraChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY positionChanged)
    // The canvas's size, from the view: a change pulls an unanchored floating bubble back inside.
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY positionChanged)
    // The bubble's frame in the canvas, in points (the whole canvas when full screen).
    Q_PROPERTY(QRectF frame READ frame NOTIFY positionChanged)

public:
    explicit CameraBubble(QObject* parent = nullptr);
    ~CameraBubble() override;

    Slideshow* slideshow() const { return m_slideshow; }
    void setSlideshow(Slideshow* slideshow);
    bool isShown() const;
    CameraFeed* feed() const { return m_feed; }
    void setFeed(CameraFeed* feed);
    QStringList cameraTitles() const;
    bool isFullScreen() const;
    const QSizeF& canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSizeF& canvasSize);
    QRectF frame() const;

    // A drag of the bubble by `translation` since it began moves the bubble by what is new.
    Q_INVOKABLE void drag(const QPointF& translation);
    // The drag ended at `location` (canvas points) moving at `velocity` (points a second): a fling
    // sends the bubble into the corner it heads for, otherwise it stays where it was dropped.
    Q_INVOKABLE void endDrag(const QPointF& location, const QPointF& velocity);
    Q_INVOKABLE void toggleFullScreen();
    // Chooses the camera at this index of the menu.
    Q_INVOKABLE void switchCamera(int index);

signals:
    void slideshowChanged(tarnvik::recorder::Slideshow* slideshow);
    void feedChanged(tarnvik::recorder::CameraFeed* feed);
    void cameraChanged();
    void positionChanged();

private:
    void showCamera();
    void updatePosition(const std::function<void(CameraPosition&)>& change);

    QPointer<Slideshow> m_slideshow;
    QPointer<CameraFeed> m_feed;
    QSizeF m_canvasSize;
    std::optional<QSizeF> m_lastDrag;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tarnvik::recorder
