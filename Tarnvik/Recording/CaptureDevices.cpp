/*
 * Provides the machine's capture devices. A private class forwards each request to the platform
 * integration, and system() hands out one shared instance of it.
 */
#include "Tarnvik/Recording/CaptureDevices.h"

#include "Platform/Integration/Integration.h"

namespace tarnvik::app {

namespace {

class SystemCaptureDevices final : public CaptureDevices {
public:
    QList<platform::Display> displays() override { return platform::integration().displayList()->displays(); }

    std::shared_ptr<platform::ScreenInput> makeScreenInput(const platform::Display& display) override
    {
        return platform::integration().makeScreenInput(display);
    }

    std::shared_ptr<platform::AudioInput> makeAudioInput(const platform::CaptureDevice& device) override
    {
        return platform::integration().makeMicrophoneInput(device);
    }
};

} // namespace

std::shared_ptr<CaptureDevices> CaptureDevices::system()
{
    // Because this is a static local, every call returns the same shared object, built once on the
    // first call.
    static const auto devices = std::make_shared<SystemCaptureDevices>();
    return devices;
}

} // namespace tarnvik::app
