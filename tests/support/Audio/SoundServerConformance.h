#pragma once

#include "Platform/Audio/SoundServer.h"
#include "Platform/Audio/SoundServerError.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tarnvik::testing {

// One sound server as the conformance suite drives it: set up as the tests' own (an output "FakeSpeakers",
// the default, at 48 kHz, and a microphone "FakeMicrophone", the default input).
struct SoundServerUnderTest {
    std::shared_ptr<platform::SoundServer> server;
    // Whatever must outlive the server (a daemon of the test's own).
    std::shared_ptr<void> environment;
};

struct SoundServerFactory {
    const char* name;
    std::function<SoundServerUnderTest()> make;
};

inline void PrintTo(const SoundServerFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

// What every sound server promises, fake or real: instantiate with INSTANTIATE_TEST_SUITE_P over
// SoundServerFactory values.
class SoundServerConformance : public ::testing::TestWithParam<SoundServerFactory> {
protected:
    void SetUp() override { m_subject = GetParam().make(); }
    void TearDown() override
    {
        m_subject.server.reset();
        m_subject.environment.reset();
    }

    platform::SoundServer& server() { return *m_subject.server; }

    SoundServerUnderTest m_subject;
};

// The error `call` threw; a failure of the test when it threw none.
template <typename Call>
platform::SoundServerError failureOf(Call call)
{
    try {
        call();
    } catch (const platform::SoundServerError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return platform::SoundServerError(platform::SoundServerErrorKind::unavailable, {});
}

std::string soundServerName(const ::testing::TestParamInfo<SoundServerFactory>& info);

} // namespace tarnvik::testing
