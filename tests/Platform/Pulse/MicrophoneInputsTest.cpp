/*
 * Checks that, with no sound server reachable, starting a microphone made by the integration
 * throws a MediaError of kind unavailable whose message names the failed connection.
 */
#include "Platform/Integration/Integration.h"
#include "Platform/Media/MediaError.h"
#include "tests/support/Audio/NoSoundServer.h"
#include "tests/support/Media/SampleCollector.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(MicrophoneInputsTest, WithoutASoundServerAMicrophoneIsUnavailableAndSaysWhy)
{
    tarnvik::testing::NoSoundServer noServer;
    const auto input = platform::integration().makeMicrophoneInput(
        platform::CaptureDevice {QStringLiteral("FakeMicrophone"), QStringLiteral("Microphone")});

    try {
        input->start(std::make_shared<tarnvik::testing::SampleCollector>());
        // Reached only if start returned instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const platform::MediaError& error) {
        EXPECT_EQ(error.kind(), platform::MediaErrorKind::unavailable);
        EXPECT_TRUE(error.message().startsWith("unavailable: connecting to the sound server"))
            << error.what();
    }
}
