#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tarnvik::testing {

// One device provider as the conformance suite drives it.
struct ProviderUnderTest {
    std::shared_ptr<platform::CaptureDeviceProvider> provider;
    // Plugs a new device in and returns its id; empty where no test can plug a device in (cameras).
    std::function<QString()> plugIn;
    std::function<void(const QString& id)> pullOut;
    // Whatever must outlive the provider (a sound server of the test's own).
    std::shared_ptr<void> environment;
};

struct ProviderFactory {
    const char* name;
    std::function<ProviderUnderTest()> make;
};

inline void PrintTo(const ProviderFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

// What every device provider promises, fake or real: instantiate with INSTANTIATE_TEST_SUITE_P over
// ProviderFactory values.
class CaptureDeviceProviderConformance : public ::testing::TestWithParam<ProviderFactory> {
protected:
    void SetUp() override { m_subject = GetParam().make(); }
    void TearDown() override
    {
        m_subject.provider.reset();
        m_subject.environment.reset();
    }

    ProviderUnderTest m_subject;
};

std::string providerName(const ::testing::TestParamInfo<ProviderFactory>& info);

} // namespace tarnvik::testing
