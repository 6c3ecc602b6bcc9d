/*
 * Runs one conformance suite over each sound input: the PulseAudio microphone on a private sound
 * server, and a synthetic sine source paced in real time. Each factory returns the input, a way to
 * take its device away, and whatever must outlive the input. SetUp builds a fresh one for every
 * test, and TearDown stops the input before dropping it. The tests here check block format and
 * timing, and leave the rules for stop, restart, a busy sink and a lost device to shared checks.
 */
#include "Platform/Pulse/MicrophoneInput.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Media/CaptureInputChecks.h"
#include "tests/support/Media/SampleCollector.h"
#include "tests/support/Media/SyntheticAudioSource.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::SampleCollector;

namespace {

// One sound input as the suite drives it.
struct AudioInputUnderTest {
    std::shared_ptr<platform::AudioInput> input;
    std::function<void()> takeDeviceAway; // as a microphone unplugged, or its server ending
    std::shared_ptr<void> environment; // what must outlive the input
};

struct AudioInputFactory {
    const char* name;
    std::function<AudioInputUnderTest()> make;
};

// Lets googletest print a parameter by its name in failure messages.
void PrintTo(const AudioInputFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

const AudioInputFactory audioInputImplementations[] = {
    {"PulseAudio",
        [] {
            // A microphone of its own that the test can take away, hearing the server's 440 Hz tone.
            auto server = std::make_shared<tarnvik::testing::PrivateSoundServer>();
            // An EXPECT rather than an ASSERT, because googletest's ASSERT cannot be used in a
            // lambda that returns a value.
            EXPECT_TRUE(server->waitUntilRealTime());
            // Exposes the monitor of MicrophoneFeed as a source named ConformanceMicrophone, which
            // the input opens by that name; unloading this module is how the device is taken away.
            const QString module = server->loadModule(QStringLiteral("module-remap-source"),
                QStringLiteral("master=MicrophoneFeed.monitor source_name=ConformanceMicrophone"));
            auto input = std::make_shared<platform::MicrophoneInput>(platform::CaptureDevice {
                QStringLiteral("ConformanceMicrophone"), QStringLiteral("Conformance microphone")});
            // The server is held both by the take-away lambda and as the environment, so it lives
            // as long as the subject does.
            return AudioInputUnderTest {input,
                [server, module] {
                    server->pactl({QStringLiteral("unload-module"), module});
                },
                server};
        }},
    {"Synthetic",
        [] {
            auto source = std::make_shared<tarnvik::testing::SyntheticAudioSource>(
                tarnvik::testing::SyntheticAudioSource::Sound::sine,
                std::make_shared<tarnvik::testing::SyntheticTimeline>(
                    tarnvik::testing::SyntheticTimeline::Pacing::realTime));
            return AudioInputUnderTest {
                source, [source] { source->fail(QStringLiteral("the microphone went away")); }, nullptr};
        }},
};

// What every sound input promises, real or fake, to the session that runs it.
class AudioInputConformance : public ::testing::TestWithParam<AudioInputFactory> {
protected:
    void SetUp() override { m_subject = GetParam().make(); }
    void TearDown() override
    {
        // Stopping comes first, because resetting m_subject destroys its members in reverse order,
        // which would drop the environment before the input.
        input().stop();
        m_subject = {};
    }

    platform::AudioInput& input() { return *m_subject.input; }

    AudioInputUnderTest m_subject;
};

TEST_P(AudioInputConformance, DeliversMonoBlocksAt48kHzThatFollowOneAnotherOnAThreadOfItsOwn)
{
    auto sink = std::make_shared<SampleCollector>();

    input().start(sink);
    // Waits for at least 40 blocks; stopping before the checks keeps more from arriving while they
    // run.
    ASSERT_TRUE(tarnvik::testing::waitForSamples(*sink, 40));
    input().stop();

    const auto blocks = sink->samples();
    std::int64_t recordedUs = 0;
    int retimings = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i].type, platform::MediaType::audio);
        EXPECT_EQ(blocks[i].sampleRate, 48000);
        EXPECT_EQ(blocks[i].channelCount, 1);
        EXPECT_GT(blocks[i].durationUs, 0);
        EXPECT_NE(blocks[i].thread, std::this_thread::get_id());
        // Timed by counting samples: no gap and no overlap, but for a rare new start of the count when
        // the clocks part (a reader held up for longer than jitter explains).
        if (i > 0 && std::abs(blocks[i].ptsUs - (blocks[i - 1].ptsUs + blocks[i - 1].durationUs)) > 100)
            ++retimings;
        recordedUs += blocks[i].durationUs;
    }
    EXPECT_LE(retimings, 1);
    // The collected blocks must add up to at least 0.3 seconds of sound.
    EXPECT_GE(recordedUs, 300'000);
    EXPECT_TRUE(sink->failures().isEmpty());
}

TEST_P(AudioInputConformance, NothingArrivesAfterItsStopAndItStartsAgain)
{
    tarnvik::testing::expectNothingAfterItsStopAndAStartAgain(input(), 5);
}

TEST_P(AudioInputConformance, AStopWhileTheSinkIsBusyWaitsForItAndEndsTheCapture)
{
    tarnvik::testing::expectAStopWhileTheSinkIsBusyToEndTheCapture(input());
}

TEST_P(AudioInputConformance, RefusesASecondStart)
{
    tarnvik::testing::expectASecondStartRefused(input());
}

TEST_P(AudioInputConformance, AMicrophoneThatGoesAwayIsToldOnceAndEndsTheCapture)
{
    tarnvik::testing::expectALostDeviceToldOnce(input(), m_subject.takeDeviceAway, 5);
}

// Tests take the factory's name, as in
// Implementations/AudioInputConformance.RefusesASecondStart/PulseAudio.
INSTANTIATE_TEST_SUITE_P(Implementations, AudioInputConformance,
    ::testing::ValuesIn(audioInputImplementations),
    [](const ::testing::TestParamInfo<AudioInputFactory>& info) { return std::string(info.param.name); });

} // namespace
