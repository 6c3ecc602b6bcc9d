/*
 * The test edits this device list. plugIn, pullOut and setDefaultDevice change it and emit their
 * signal at once. listDevices returns the current state, or throws while failListings has set a
 * reason.
 */
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"

#include "Platform/Capture/CaptureDeviceError.h"

namespace tarnvik::testing {

FakeCaptureDeviceProvider::FakeCaptureDeviceProvider(
    QList<platform::CaptureDevice> devices, std::optional<platform::CaptureDevice> defaultDevice)
    : m_devices(std::move(devices)), m_defaultDevice(std::move(defaultDevice))
{
}

QCoro::Task<platform::CaptureDeviceList> FakeCaptureDeviceProvider::listDevices()
{
    // The throw happens inside the coroutine, so it reaches whoever awaits the task.
    if (m_failure)
        throw platform::CaptureDeviceError(QStringLiteral("unavailable: ") + *m_failure);
    co_return platform::CaptureDeviceList {m_devices, m_defaultDevice};
}

void FakeCaptureDeviceProvider::failListings(std::optional<QString> reason)
{
    m_failure = std::move(reason);
}

void FakeCaptureDeviceProvider::plugIn(const platform::CaptureDevice& device)
{
    m_devices.append(device);
    emit deviceConnected(device);
}

void FakeCaptureDeviceProvider::pullOut(const QString& id)
{
    // Only the first device with this id is removed. An unknown id changes nothing and emits
    // nothing.
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i].id == id) {
            const platform::CaptureDevice device = m_devices.takeAt(i);
            emit deviceDisconnected(device);
            return;
        }
    }
}

void FakeCaptureDeviceProvider::setDefaultDevice(std::optional<platform::CaptureDevice> device)
{
    m_defaultDevice = std::move(device);
    emit defaultDeviceChanged();
}

} // namespace tarnvik::testing
