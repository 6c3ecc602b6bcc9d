/*
 * Follows Qt Multimedia's cameras on the thread that builds the provider. The constructor records
 * the current list and default. Each change signal re-lists them and compares the result with what
 * was recorded. Cameras come and go by id, but the default is compared as a whole device, so a
 * changed name or position on the same camera also signals.
 */
#include "Platform/Capture/QtCameraProvider.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace tarnvik::platform {

namespace {

util::DevicePosition position(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::FrontFace:
        return util::DevicePosition::front;
    case QCameraDevice::BackFace:
        return util::DevicePosition::back;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return util::DevicePosition::unspecified;
}

CaptureDevice captureDevice(const QCameraDevice& camera)
{
    // Video4Linux says nothing of whether a camera is built in (laptop cameras sit on USB too), so
    // the type stays unspecified and cameras keep the platform's order within a position.
    return {QString::fromUtf8(camera.id()), camera.description(), position(camera.position()),
        CaptureDeviceType::unspecified};
}

} // namespace

QtCameraProvider::QtCameraProvider(QObject* parent)
    : CaptureDeviceProvider(parent), m_mediaDevices(std::make_unique<QMediaDevices>())
{
    // Recorded before the signal is connected, so the first change has a list to compare against.
    m_known = devices();
    m_knownDefault = defaultDevice();
    connect(m_mediaDevices.get(), &QMediaDevices::videoInputsChanged, this,
        &QtCameraProvider::videoInputsChanged);
}

QtCameraProvider::~QtCameraProvider() = default;

QList<CaptureDevice> QtCameraProvider::devices() const
{
    QList<CaptureDevice> cameras;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs())
        cameras.append(captureDevice(camera));
    return cameras;
}

std::optional<CaptureDevice> QtCameraProvider::defaultDevice() const
{
    const QCameraDevice camera = QMediaDevices::defaultVideoInput();
    // A null QCameraDevice means the system has no default camera.
    if (camera.isNull())
        return std::nullopt;
    return captureDevice(camera);
}

void QtCameraProvider::videoInputsChanged()
{
    // exchange re-lists and keeps the old list in one step; m_known already holds the new list for
    // the loops below.
    const QList<CaptureDevice> previous = std::exchange(m_known, devices());
    const auto listed = [](const QList<CaptureDevice>& list, const CaptureDevice& device) {
        return std::any_of(
            list.begin(), list.end(), [&](const CaptureDevice& each) { return each.id == device.id; });
    };
    for (const CaptureDevice& device : previous) {
        if (!listed(m_known, device))
            emit deviceDisconnected(device);
    }
    for (const CaptureDevice& device : m_known) {
        if (!listed(previous, device))
            emit deviceConnected(device);
    }
    if (const std::optional<CaptureDevice> current = defaultDevice(); current != m_knownDefault) {
        m_knownDefault = current;
        emit defaultDeviceChanged();
    }
}

} // namespace tarnvik::platform
