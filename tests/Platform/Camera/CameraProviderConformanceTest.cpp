#include "Platform/Camera/QtCameraProvider.h"
#include "tests/support/Devices/CaptureDeviceProviderConformance.h"

namespace tarnvik::testing {

namespace {

// No camera can be plugged in on a test machine: the list is whatever the machine has.
ProviderUnderTest videoCameras()
{
    return {std::make_shared<platform::QtCameraProvider>(), {}, {}, nullptr};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Real, CaptureDeviceProviderConformance,
    ::testing::Values(ProviderFactory {"QtCameras", &videoCameras}), &providerName);

} // namespace tarnvik::testing
