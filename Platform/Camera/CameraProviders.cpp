/*
 * Each call makes a new Qt Multimedia camera provider under shared ownership.
 */
#include "Platform/Camera/CameraProviders.h"

#include "Platform/Camera/QtCameraProvider.h"

namespace tarnvik::platform {

std::shared_ptr<CaptureDeviceProvider> makeCameraProvider()
{
    return std::make_shared<QtCameraProvider>();
}

} // namespace tarnvik::platform
