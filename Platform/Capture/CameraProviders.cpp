/*
 * Each call creates a fresh Qt camera provider under shared ownership.
 */
#include "Platform/Capture/CameraProviders.h"

#include "Platform/Capture/QtCameraProvider.h"

namespace tarnvik::platform {

std::shared_ptr<CaptureDeviceProvider> makeCameraProvider()
{
    return std::make_shared<QtCameraProvider>();
}

} // namespace tarnvik::platform
