/*
 * Checks through a table how a MediaDevice choice answers three questions: whether it names a
 * device, whether it is enabled, and which device it would capture.
 */
#include "Recorder/Devices/MediaDevice.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using recorder::MediaDevice;

TEST(MediaDeviceTest, CapturesOnlyAnEnabledDevice)
{
    const platform::CaptureDevice microphone {"mic", "Microphone"};
    struct Case {
        const char* name;
        MediaDevice choice;
        bool hasDevice;
        bool isEnabled;
        bool capturesDevice;
    };
    // Being enabled needs both isAuthorized and isOn but no device, while a device is captured
    // only when all three hold, as the second and third rows show.
    const Case cases[] = {
        {"made with the kind alone", {.kind = MediaDevice::Kind::microphone}, false, false, false},
        {"authorized and on without a device",
            {.kind = MediaDevice::Kind::microphone, .isAuthorized = true, .isOn = true}, false, true, false},
        {"authorized and on with a device",
            {.kind = MediaDevice::Kind::microphone, .device = microphone, .isAuthorized = true, .isOn = true},
            true, true, true},
        {"switched off", {.kind = MediaDevice::Kind::microphone, .device = microphone, .isAuthorized = true},
            true, false, false},
        {"not authorized", {.kind = MediaDevice::Kind::microphone, .device = microphone, .isOn = true}, true,
            false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.choice.hasDevice(), c.hasDevice);
        EXPECT_EQ(c.choice.isEnabled(), c.isEnabled);
        // enabledDevice is compared with the microphone itself or with nullopt, so a wrong device
        // and an unexpected value both fail.
        EXPECT_EQ(c.choice.enabledDevice(), c.capturesDevice ? std::optional(microphone) : std::nullopt);
    }
}
