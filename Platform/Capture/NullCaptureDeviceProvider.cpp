/*
 * Answers every listing by throwing CaptureDeviceError carrying "unavailable: " and the stored
 * reason.
 */
#include "Platform/Capture/NullCaptureDeviceProvider.h"

#include "Platform/Capture/CaptureDeviceError.h"

namespace tarnvik::platform {

NullCaptureDeviceProvider::NullCaptureDeviceProvider(QString reason, QObject* parent)
    : CaptureDeviceProvider(parent), m_reason(std::move(reason))
{
}

QCoro::Task<CaptureDeviceList> NullCaptureDeviceProvider::listDevices()
{
    // The co_return makes this a coroutine, so the throw from fail() is carried by the task and
    // surfaces when the task is awaited.
    fail();
    co_return {};
}

void NullCaptureDeviceProvider::fail() const
{
    throw CaptureDeviceError(QStringLiteral("unavailable: ") + m_reason);
}

} // namespace tarnvik::platform
