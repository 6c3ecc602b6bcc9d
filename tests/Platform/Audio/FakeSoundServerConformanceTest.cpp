/*
 * Runs the shared SoundServerConformance suite against a FakeSoundServer made fresh for each test,
 * with nullptr as the second member of SoundServerUnderTest.
 */
#include "tests/support/Audio/FakeSoundServer.h"
#include "tests/support/Audio/SoundServerConformance.h"

namespace tarnvik::testing {

INSTANTIATE_TEST_SUITE_P(Fake, SoundServerConformance,
    ::testing::Values(SoundServerFactory {"Fake",
        [] {
            return SoundServerUnderTest {std::make_shared<FakeSoundServer>(), nullptr};
        }}),
    &soundServerName);

} // namespace tarnvik::testing
