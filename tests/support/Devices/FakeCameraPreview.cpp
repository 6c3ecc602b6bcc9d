/*
 * This fake plays a camera for tests. setCamera records every request, shows pictures only for ids
 * in `connected`, and reports any other camera through failed. Pictures come from a zero-delay
 * timer, so listeners get the first one after setCamera has returned.
 */
#include "tests/support/Devices/FakeCameraPreview.h"

#include <QPainter>
#include <QTimer>

namespace tarnvik::testing {

FakeCameraPreview::FakeCameraPreview(QStringList connected, QObject* parent)
    : platform::CameraPreview(parent), connected(std::move(connected))
{
}

void FakeCameraPreview::setCamera(const std::optional<platform::CaptureDevice>& camera)
{
    requests.append(camera);
    // Cleared first, so choosing no camera, or one that is not connected, stops the pictures of
    // the camera shown before. A timer still pending then sends nothing.
    m_camera.reset();
    if (!camera)
        return;
    if (!connected.contains(camera->id)) {
        emit failed(QStringLiteral("the camera \"%1\" is not connected").arg(camera->name));
        return;
    }
    m_camera = camera;
    QTimer::singleShot(0, this, &FakeCameraPreview::sendFrame);
}

void FakeCameraPreview::sendFrame()
{
    if (m_camera)
        emit frameChanged(testPicture());
}

void FakeCameraPreview::fail(const QString& reason)
{
    m_camera.reset();
    emit failed(reason);
}

QImage FakeCameraPreview::testPicture()
{
    QImage picture(320, 240, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 160, 240, Qt::red);
    painter.fillRect(160, 0, 160, 240, Qt::blue);
    return picture;
}

} // namespace tarnvik::testing
