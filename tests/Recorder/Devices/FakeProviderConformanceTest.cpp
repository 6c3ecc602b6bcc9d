/*
 * Runs the shared capture-device conformance suite against an in-memory fake provider that starts
 * with cam-1 and cam-2 and is also given cam-2 as a separate device. Plugging in adds cam-3 and
 * reports its id, and pulling out removes whichever id it is given.
 */
#include "tests/support/Devices/CaptureDeviceProviderConformance.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"

namespace tarnvik::testing {

namespace {

ProviderUnderTest fakeProvider()
{
    auto provider = std::make_shared<FakeCaptureDeviceProvider>(
        QList<platform::CaptureDevice> {{"cam-1", "Camera"}, {"cam-2", "Other Camera"}},
        platform::CaptureDevice {"cam-2", "Other Camera"});
    return {provider,
        [provider] {
            provider->plugIn({"cam-3", "Plugged-in Camera"});
            return QStringLiteral("cam-3");
        },
        [provider](const QString& id) { provider->pullOut(id); }, nullptr};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Fake, CaptureDeviceProviderConformance,
    ::testing::Values(ProviderFactory {"Fake", &fakeProvider}), &providerName);

} // namespace tarnvik::testing
