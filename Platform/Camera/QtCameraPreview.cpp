/*
 * Feeds one Qt Multimedia camera through a capture session into the preview's own sink and turns
 * its frames into preview pictures. setCamera detaches and drops the old camera before looking up
 * the new one by id. frameArrived runs on whatever thread the sink signals from, and hands at most
 * one frame at a time to the main thread, where it is converted and scaled.
 */
#include "Platform/Camera/QtCameraPreview.h"

#include "Util/MainThread.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

namespace tarnvik::platform {

QtCameraPreview::QtCameraPreview(QObject* parent) : CameraPreview(parent)
{
    // The sink stays attached for the object's life; only the session's camera changes.
    m_session.setVideoSink(&m_sink);
    // Direct: the sink may call on a thread of Qt Multimedia's; the picture is made on the main thread.
    connect(
        &m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraPreview::frameArrived, Qt::DirectConnection);
}

QtCameraPreview::~QtCameraPreview()
{
    // Members are destroyed in reverse order, so m_camera goes while the session still exists;
    // detaching it first keeps the session from pointing at a freed camera.
    m_session.setCamera(nullptr);
}

void QtCameraPreview::setCamera(const std::optional<CaptureDevice>& camera)
{
    // The session lets go of the old camera before it is destroyed; asking for no camera stops
    // here.
    m_session.setCamera(nullptr);
    m_camera.reset();
    if (!camera)
        return;
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    const auto device = std::find_if(devices.begin(), devices.end(),
        [&](const QCameraDevice& each) { return QString::fromUtf8(each.id()) == camera->id; });
    // A camera missing from the current list is reported, not thrown; m_camera stays empty, so
    // frames still in flight are dropped.
    if (device == devices.end()) {
        emit failed(QStringLiteral("the camera \"%1\" is not connected").arg(camera->name));
        return;
    }
    m_camera = std::make_unique<QCamera>(*device);
    connect(m_camera.get(), &QCamera::errorOccurred, this,
        [this, name = camera->name](QCamera::Error error, const QString& text) {
            if (error != QCamera::NoError)
                emit failed(QStringLiteral("the camera \"%1\" cannot be opened: %2").arg(name, text));
        });
    m_session.setCamera(m_camera.get());
    m_camera->start();
}

void QtCameraPreview::frameArrived(const QVideoFrame& frame)
{
    // exchange sets the flag and returns its old value, so while one frame waits on the main
    // thread every later frame is dropped.
    if (!frame.isValid() || m_isFramePending.exchange(true))
        return;
    util::dispatchToMain(this, [this, frame] {
        m_isFramePending = false;
        // A camera switched off meanwhile shows nothing more.
        if (!m_camera)
            return;
        const QImage picture = frame.toImage();
        if (picture.isNull())
            return;
        // Only larger pictures are scaled: a 1280×720 frame becomes 480×270, while a 320×240 one
        // goes out unchanged.
        emit frameChanged(picture.width() > previewSize || picture.height() > previewSize
                ? picture.scaled(previewSize, previewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : picture);
    });
}

} // namespace tarnvik::platform
