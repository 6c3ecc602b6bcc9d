/*
 * Shows the live picture of a camera inside a Qt Quick item. Setting cameraId calls openCamera,
 * which tears down the old session and camera, looks the id up among Qt Multimedia's video inputs
 * and wires a new capture session into the item's own video sink. The sink's frames arrive through
 * a queued connection in showFrame, which keeps the newest one as an image and asks for a repaint.
 * paint then draws that image mirrored and cropped inside a rounded clip. Because the sink belongs
 * to the item and outlives each camera, anything else can push frames into it.
 */
#include "Recorder/CanvasViews/LiveCameraView.h"

#include "Recorder/Logging.h"
#include "Util/StandardOutput.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QVideoSink>

#include <cstdio>

namespace tarnvik::recorder {

LiveCameraView::LiveCameraView(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_sink(std::make_unique<QVideoSink>())
{
    // Antialiasing matters here because the floating bubble's clip is a circle, and its edge would
    // look jagged otherwise.
    setAntialiasing(true);
    // The sink tells of frames on the camera's thread; the item keeps and draws them here.
    connect(
        m_sink.get(), &QVideoSink::videoFrameChanged, this, &LiveCameraView::showFrame, Qt::QueuedConnection);
    // cornerRadius is half the height, so a change of height changes the clip and needs a repaint.
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

LiveCameraView::~LiveCameraView()
{
    util::printLine(QStringLiteral("*** deinit: Recorder.LiveCameraView"));
}

void LiveCameraView::setCameraId(const QString& cameraId)
{
    if (cameraId == m_cameraId)
        return;
    m_cameraId = cameraId;
    openCamera();
    emit cameraIdChanged(cameraId);
}

void LiveCameraView::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    update();
    emit fullScreenChanged(fullScreen);
}

void LiveCameraView::openCamera()
{
    // The session is dropped before the camera that was given to it, and both are gone before any
    // new camera is looked up.
    m_session.reset();
    m_camera.reset();
    // The previous camera's last picture must not linger. hasPicture turns false here and only
    // turns true again when a frame from the new source arrives.
    if (!m_picture.isNull()) {
        m_picture = {};
        update();
        emit hasPictureChanged(false);
    }
    // An empty id leaves the item with no camera, so only the black fill is drawn.
    if (m_cameraId.isEmpty())
        return;
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    const auto found = std::find_if(cameras.begin(), cameras.end(),
        [&](const QCameraDevice& camera) { return QString::fromUtf8(camera.id()) == m_cameraId; });
    // An unknown id is logged and leaves the item black with no camera. The next setCameraId with
    // a different id tries again.
    if (found == cameras.end()) {
        logger().error(QStringLiteral("updating camera - no camera ") + m_cameraId);
        return;
    }
    m_camera = std::make_unique<QCamera>(*found);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& reason) {
        logger().error(QStringLiteral("updating camera - ") + reason);
    });
    m_session = std::make_unique<QMediaCaptureSession>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    // Frames now flow from the camera through the session into m_sink, and from there to
    // showFrame.
    m_camera->start();
}

void LiveCameraView::showFrame(const QVideoFrame& frame)
{
    const bool had = hasPicture();
    // An invalid frame clears the picture, which turns hasPicture false just as a camera change
    // does.
    m_picture = frame.isValid() ? frame.toImage() : QImage();
    update();
    // hasPictureChanged fires only when the picture appears or disappears, not on every frame.
    if (had != hasPicture())
        emit hasPictureChanged(hasPicture());
}

void LiveCameraView::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(bounds, cornerRadius(), cornerRadius());
    painter->setClipPath(outline);
    painter->fillRect(bounds, Qt::black);
    // The black fill comes before this return, so the item without a picture still shows black
    // inside its rounded outline.
    if (m_picture.isNull() || bounds.isEmpty())
        return;
    // Aspect fill: the picture covers the item and its overflow is cropped evenly on both sides.
    const QSizeF picture = m_picture.size();
    // The larger of the two ratios makes the picture cover both dimensions. Example: for a 200×100
    // item and a 640×480 picture, the ratios are 0.3125 and about 0.208, so the picture is drawn
    // 200×150 with its top at −25.
    const double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2,
        drawn.width(), drawn.height());
    // Mirrored, as a person expects to see themselves.
    painter->translate(bounds.width(), 0);
    // Translating by the width and then flipping x mirrors the drawing about the item's centre.
    // Because the target is centred, the crop stays even after the flip.
    painter->scale(-1, 1);
    painter->drawImage(target, m_picture);
}

} // namespace tarnvik::recorder
