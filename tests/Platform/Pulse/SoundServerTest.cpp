/*
 * Runs the shared sound server conformance suite against the server the integration chooses,
 * backed by a private daemon. It also checks that a server obtained while none was reachable fails
 * every call as unavailable, each time with the same message.
 */
#include "Platform/Audio/SoundServer.h"

#include "Platform/Audio/SoundServerError.h"
#include "Platform/Integration/Integration.h"
#include "tests/support/Audio/NoSoundServer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/SoundServerConformance.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using platform::SoundServerError;
using platform::SoundServerErrorKind;
using tarnvik::testing::failureOf;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::SoundServerConformance;
using tarnvik::testing::SoundServerFactory;
using tarnvik::testing::soundServerName;

namespace {

// The one the program chooses, over a daemon of the test's own.
tarnvik::testing::SoundServerUnderTest pulseAudio()
{
    auto daemon = std::make_shared<PrivateSoundServer>();
    // The daemon is returned along with the server, so it stays alive for as long as the suite
    // uses the server.
    return {platform::integration().soundServer(), daemon};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Real, SoundServerConformance,
    ::testing::Values(SoundServerFactory {"PulseAudio", &pulseAudio}), &soundServerName);

TEST(SoundServerUnreachableTest, WithoutAServerEveryCallSaysItIsUnavailableAndWhy)
{
    // NoSoundServer is destroyed when the lambda returns, so the calls below run on a server
    // obtained while none was reachable.
    const std::shared_ptr<platform::SoundServer> server = [] {
        const tarnvik::testing::NoSoundServer nowhere;
        return platform::integration().soundServer();
    }();

    const SoundServerError error = failureOf([&] { server->serverInfo(); });
    EXPECT_EQ(error.kind(), SoundServerErrorKind::unavailable);
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("unavailable: connecting to the sound server: ")))
        << error.message().toStdString();
    // A call of another kind must fail with exactly the same message.
    EXPECT_EQ(failureOf([&] { server->loadModule(QStringLiteral("module-null-sink"), QString()); }).message(),
        error.message());
}
