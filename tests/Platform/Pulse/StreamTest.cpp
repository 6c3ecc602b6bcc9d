/*
 * Tests the PulseAudio record stream against a sound server of the test's own. A tone played into
 * the speaker sink must be heard on that sink's monitor. A microphone source must be recorded at
 * the rate asked for. A source that does not exist must fail with a streamFailed error that names
 * it. Unloading the module behind a device must call the stream's end callback and leave the
 * stream stopped. Each test makes its PrivateSoundServer before any stream, and that server lasts
 * until the test ends.
 */
#include "Platform/Audio/SoundServerError.h"
#include "Platform/Pulse/RecordStream.h"
#include "tests/support/Audio/AudioProbes.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/ToneAnalysis.h"

#include <future>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using namespace tarnvik::testing;

TEST(StreamTest, WhatIsPlayedIntoAnOutputIsRecordedFromItsMonitor)
{
    PrivateSoundServer server;
    // The test stops here if the server never reaches real time, so no recording is measured
    // against a server that is not ready.
    ASSERT_TRUE(server.waitUntilRealTime());
    SourceRecorder speakers(PrivateSoundServer::speakers + QStringLiteral(".monitor"));
    TonePlayer tone(PrivateSoundServer::speakers, 1000.0, 0.5f);

    const std::vector<float> heard = speakers.record(500ms);
    ASSERT_FALSE(heard.empty());
    // The player was given 0.5, so the 1000 Hz component must come back within 0.1 of that, while
    // 440 Hz, a frequency never played, must stay under 0.02.
    EXPECT_NEAR(toneAmplitude(heard, 48000, 1000), 0.5, 0.1);
    EXPECT_LT(toneAmplitude(heard, 48000, 440), 0.02);
}

TEST(StreamTest, RecordsAMicrophoneAtTheRateAsked)
{
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilRealTime());
    // The rate passed here, 24000, is also the rate toneAmplitude is told below; analysing the
    // samples at another rate would look for each tone at the wrong frequency.
    SourceRecorder microphone(PrivateSoundServer::microphone, 24000);

    const std::vector<float> heard = microphone.record(500ms);
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(toneAmplitude(heard, 24000, PrivateSoundServer::microphoneFrequency), 0.2);
    EXPECT_LT(toneAmplitude(heard, 24000, 1000), 0.02);
}

TEST(StreamTest, ASourceThatDoesNotExistCannotBeRecorded)
{
    PrivateSoundServer server;
    try {
        // The constructor alone must throw, so start is never called; reaching the ADD_FAILURE
        // line means a missing source was accepted.
        platform::RecordStream stream(std::make_shared<platform::PulseConnection>(QStringLiteral("test")),
            QStringLiteral("NoSuchInput"), {48000, 1}, 10ms, [](const float*, std::int64_t) {});
        ADD_FAILURE() << "recorded a source that does not exist";
    } catch (const platform::SoundServerError& error) {
        EXPECT_EQ(error.kind(), platform::SoundServerErrorKind::streamFailed);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("recording from NoSuchInput: ")))
            << error.message().toStdString();
    }
}

TEST(StreamTest, TellsWhenItsDeviceGoesAway)
{
    PrivateSoundServer server;
    const QString module =
        server.loadModule(QStringLiteral("module-null-sink"), QStringLiteral("sink_name=Brief"));
    std::promise<void> ended;
    // The last argument is the end callback, which fulfils the promise. A std::promise can be set
    // only once, so a second call of that callback would throw inside it.
    platform::RecordStream stream(
        std::make_shared<platform::PulseConnection>(QStringLiteral("test")), QStringLiteral("Brief.monitor"),
        {48000, 1}, 10ms, [](const float*, std::int64_t) {}, [&] { ended.set_value(); });
    stream.start();
    EXPECT_TRUE(stream.isRunning());

    // Unloading the module removes the Brief sink and its monitor from under the running stream.
    server.pactl({QStringLiteral("unload-module"), module});
    // Waits at most 5 s for the end callback, and only then checks that the stream no longer says
    // it runs.
    EXPECT_EQ(ended.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(stream.isRunning());
}
