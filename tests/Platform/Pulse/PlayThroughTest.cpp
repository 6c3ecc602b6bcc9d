/*
 * Tests PlayThrough on a private sound server, with a tone played into a 24 kHz null sink named
 * TarnvikDevice. The tone must reach the speakers' monitor only while the play-through runs. It
 * must also get through to an output with one channel and after the input is made again at another
 * rate. The same holds after the input vanishes during construction and after either device
 * stalls. A failure to open an output, and repeated starts, are checked through the captured log.
 * The fixture's server is declared before the loopback module, so it exists when the member
 * initialiser loads that module.
 */
#include "Platform/Pulse/PlayThrough.h"

#include "Platform/Audio/SoundServerError.h"
#include "Platform/Pulse/PulseConnection.h"
#include "tests/support/Audio/AudioProbes.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/ToneAnalysis.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <pulse/introspect.h>
#include <thread>

using namespace tarnvik;
using namespace std::chrono_literals;
using namespace tarnvik::testing;

namespace {

const QString loopbackMonitor = QStringLiteral("TarnvikDevice.monitor");
const QString speakersMonitor = PrivateSoundServer::speakers + QStringLiteral(".monitor");

// The loopback device as the program makes it, at 24 kHz, on a server that runs in real time.
class PlayThroughTest : public ::testing::Test {
protected:
    // Every test relies on real-time playback, so a server that cannot reach it stops the test
    // here.
    void SetUp() override { ASSERT_TRUE(m_server.waitUntilRealTime()); }

    QString makeLoopbackDevice(int rate)
    {
        return m_server.loadModule(
            QStringLiteral("module-null-sink"), QStringLiteral("sink_name=TarnvikDevice rate=%1").arg(rate));
    }

    PrivateSoundServer m_server;
    // Members initialise in declaration order, so this runs after m_server exists; the module id
    // is kept so tests can unload the device.
    QString m_loopbackModule = makeLoopbackDevice(24000);
};

// Unloads a module the moment the server makes a new record stream, on a connection of the test's own:
// the play-through's input goes away while the play-through is still being built.
class UnloadOnNewRecording {
public:
    explicit UnloadOnNewRecording(uint32_t module) : m_module(module)
    {
        // The callback is installed before subscribing, so the first event can already find it.
        const auto lock = m_connection.lock();
        pa_context_set_subscribe_callback(m_connection.context(), &UnloadOnNewRecording::eventArrived, this);
        m_connection.request(
            lock,
            [&](auto answered, void* answer) {
                // Only source-output events, that is record streams, are asked for.
                return pa_context_subscribe(
                    m_connection.context(), PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT, answered, answer);
            },
            QStringLiteral("following new recordings"));
    }

    ~UnloadOnNewRecording()
    {
        const auto lock = m_connection.lock();
        // Clears the callback before the object goes, since the callback was given this as its
        // userdata.
        pa_context_set_subscribe_callback(m_connection.context(), nullptr, nullptr);
    }

private:
    static void eventArrived(
        pa_context* context, pa_subscription_event_type_t event, uint32_t, void* userdata)
    {
        auto* self = static_cast<UnloadOnNewRecording*>(userdata);
        // std::exchange sets m_done and returns its old value, so only the first new record stream
        // triggers the unload; later streams and events of other kinds are ignored.
        if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_NEW
            || std::exchange(self->m_done, true))
            return;
        // The operation is released at once, without waiting for its result.
        pa_operation_unref(pa_context_unload_module(context, self->m_module, nullptr, nullptr));
    }

    platform::PulseConnection m_connection {QStringLiteral("test unloader")};
    uint32_t m_module;
    bool m_done = false; // the connection's thread
};

} // namespace

TEST_F(PlayThroughTest, PlaysWhatTheLoopbackDeviceHearsThroughToTheOutputWhileRunning)
{
    platform::PlayThrough playThrough(loopbackMonitor, PrivateSoundServer::speakers);
    SourceRecorder speakers(speakersMonitor);
    TonePlayer tone(QStringLiteral("TarnvikDevice"), 1000.0, 0.5f);
    EXPECT_FALSE(playThrough.isRunning());
    // A level below 0.01 RMS counts as nothing heard.
    EXPECT_LT(rootMeanSquare(speakers.record(300ms)), 0.01) << "heard before the start";

    playThrough.start();
    m_server.restart(QStringLiteral("TarnvikDevice"));
    EXPECT_TRUE(playThrough.isRunning());
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));

    playThrough.stop();
    EXPECT_FALSE(playThrough.isRunning());
    EXPECT_LT(rootMeanSquare(speakers.record(300ms, 300ms)), 0.01) << "heard after the stop";
}

TEST_F(PlayThroughTest, CarriesOnlyTheChannelsBothDevicesHave)
{
    // A one-channel output at 44100 Hz, so the output's rate also differs from the input's 24 kHz.
    m_server.loadModule(
        QStringLiteral("module-null-sink"), QStringLiteral("sink_name=MonoSpeakers channels=1 rate=44100"));
    platform::PlayThrough playThrough(loopbackMonitor, QStringLiteral("MonoSpeakers"));
    SourceRecorder speakers(QStringLiteral("MonoSpeakers.monitor"), 44100);
    TonePlayer tone(QStringLiteral("TarnvikDevice"), 1000.0, 0.5f);

    playThrough.start();
    m_server.restart(QStringLiteral("TarnvikDevice"));
    m_server.restart(QStringLiteral("MonoSpeakers"));
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));
}

TEST_F(PlayThroughTest, IsBuiltAgainWithTheSameDevicesWhenTheInputIsMadeAgainAtAnotherRate)
{
    platform::PlayThrough playThrough(loopbackMonitor, PrivateSoundServer::speakers);
    playThrough.start();
    SourceRecorder speakers(speakersMonitor);

    // The loopback device goes away and returns under the same name at 48 kHz; the play-through,
    // already started, must rebuild on its own.
    m_server.pactl({QStringLiteral("unload-module"), m_loopbackModule});
    makeLoopbackDevice(48000);
    TonePlayer tone(QStringLiteral("TarnvikDevice"), 1000.0, 0.5f);
    m_server.restart(QStringLiteral("TarnvikDevice"));

    // Allows 1000 ms for the rebuilt play-through to carry the tone.
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5, 1000ms));
    EXPECT_TRUE(playThrough.isRunning());
}

TEST_F(PlayThroughTest, AnInputThatGoesAwayWhileThePlayThroughIsBuiltIsWaitedForAndPlayedOnceBack)
{
    std::optional<platform::PlayThrough> playThrough;
    {
        // The unloader lives only while the play-through is built, so the record stream that
        // construction opens is what triggers the unload; toUInt turns the module id string from
        // loadModule into a number.
        const UnloadOnNewRecording unloader(m_loopbackModule.toUInt());
        playThrough.emplace(loopbackMonitor, PrivateSoundServer::speakers);
    }
    // The device is made again under the same name so the play-through has an input to come back
    // to.
    makeLoopbackDevice(24000);
    TonePlayer tone(QStringLiteral("TarnvikDevice"), 1000.0, 0.5f);
    SourceRecorder speakers(speakersMonitor);
    playThrough->start();
    m_server.restart(QStringLiteral("TarnvikDevice"));
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5, 1000ms));
}

TEST_F(PlayThroughTest, PlaysOnAfterEitherDeviceStalledLongerThanTheRingHolds)
{
    // A stalled output leaves the reader behind what the ring still holds; a stalled input leaves it with
    // nothing to read. Either way the play-through must carry the sound again afterwards, not fall silent.
    // The stall lasts until the other device has gone on for longer than the ring holds (200 ms).
    const std::pair<QString, QString> stalls[] = {
        {PrivateSoundServer::speakers, loopbackMonitor}, {QStringLiteral("TarnvikDevice"), speakersMonitor}};
    // The first pair stalls the speakers while the loopback's monitor goes on; the second stalls
    // the loopback while the speakers' monitor goes on.
    for (const auto& [stalled, goingOn] : stalls) {
        SCOPED_TRACE(stalled.toStdString());
        platform::PlayThrough playThrough(loopbackMonitor, PrivateSoundServer::speakers);
        TonePlayer tone(QStringLiteral("TarnvikDevice"), 1000.0, 0.5f);
        SourceRecorder speakers(speakersMonitor);
        playThrough.start();
        m_server.restart(QStringLiteral("TarnvikDevice"));
        EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));

        SourceRecorder other(goingOn);
        m_server.pactl({QStringLiteral("suspend-sink"), stalled, QStringLiteral("1")});
        // Recording 500 ms from the device that keeps going both times the stall and shows that
        // device really went on.
        EXPECT_FALSE(other.record(500ms, 0ms).empty());
        m_server.pactl({QStringLiteral("suspend-sink"), stalled, QStringLiteral("0")});
        EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));
    }
}

TEST_F(PlayThroughTest, FailsAloneWhenAnOutputCannotBePlayedInto)
{
    ScopedLogCapture log;
    // Constructing with an unknown output throws, and the log then holds the init line followed by
    // a single error line.
    EXPECT_THROW(
        platform::PlayThrough(loopbackMonitor, QStringLiteral("NoSuchOutput")), platform::SoundServerError);
    EXPECT_EQ(log.texts(),
        QStringList({"[PlayThrough] [Playthrough init]",
            "[PlayThrough] *** Error: CAPlayThrough ERROR: Cannot Init CAPlayThrough: no output named "
            "NoSuchOutput"}));
}

TEST_F(PlayThroughTest, StartingWhileRunningOnlyLogsAgain)
{
    platform::PlayThrough playThrough(loopbackMonitor, PrivateSoundServer::speakers);
    // The log capture starts after construction, so only the start and stop lines appear; the
    // second start neither fails nor stops playback.
    ScopedLogCapture log;
    playThrough.start();
    playThrough.start();
    EXPECT_TRUE(playThrough.isRunning());
    playThrough.stop();
    EXPECT_EQ(log.texts(),
        QStringList({"[PlayThrough] [Playthrough start]", "[PlayThrough] [Playthrough start]",
            "[PlayThrough] [Playthrough stop]"}));
}
