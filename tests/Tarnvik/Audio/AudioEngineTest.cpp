/*
 * Tests AudioEngine against a private sound server. Setup loads the loopback sink, makes it the
 * default output, saves the former default in user settings, hands the capture session one mixed
 * input of microphone plus loopback monitor, and plays the loopback through to the former output.
 * Destroying the engine, or a failed setup, must put the speakers back as default, leave no module
 * loaded and erase the saved key, which expectReleased checks. Session stands in for the capture
 * session and MixedRecording mixes the sources as a recording does. Amplitudes at two tone
 * frequencies tell microphone sound from system sound, and a start-up call undoes what a crashed
 * run left behind.
 */
#include "Tarnvik/Audio/AudioEngine.h"

#include "Platform/Audio/MixedAudioInput.h"
#include "Platform/Audio/SoundServer.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Pulse/MicrophoneInput.h"
#include "Tarnvik/Audio/AudioEngineError.h"
#include "Tarnvik/Audio/OwnedModules.h"
#include "Util/SerialQueue.h"
#include "tests/support/Audio/AudioProbes.h"
#include "tests/support/Audio/NoSoundServer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/ToneAnalysis.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <QSettings>
#include <QTemporaryDir>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace tarnvik;
using namespace std::chrono_literals;
using namespace tarnvik::testing;
using app::AudioEngine;
using app::AudioEngineError;
using app::AudioEngineErrorKind;

namespace {

// This is the private server's microphone, which every test but the unplugged case uses.
const platform::CaptureDevice microphone {PrivateSoundServer::microphone, QStringLiteral("Fake Microphone")};
// The engine keeps the former default output under this settings key while it runs.
const QString previousDefaultOutputKey = QStringLiteral("audio-engine.previousDefaultOutput");

// Stands in for the recording's capture session: it takes the engine's input, or refuses it.
class Session final : public app::AudioCaptureSession {
public:
    // With take the session stores the inputs it is given; with refuse addMixedAudioInput throws
    // util::Error, which makes setup fail.
    enum class Answer { take = 1, refuse };
    explicit Session(Answer answer = Answer::take) : m_answer(answer) { }

    // The engine is expected to call only addMixedAudioInput, so any call here is a failure.
    void addAudioInput(const platform::CaptureDevice& input) override
    {
        ADD_FAILURE() << "the engine gives its mixed input, not " << input.id.toStdString();
    }

    void addMixedAudioInput(
        const platform::CaptureDevice& mixed, const QList<platform::CaptureDevice>& sources) override
    {
        if (m_answer == Answer::refuse)
            throw util::Error(QStringLiteral("the session cannot take more inputs"));
        // The input and sources are kept so tests can check the mixed device's id and name and the
        // order of the sources.
        input = mixed;
        this->sources = sources;
    }

    std::optional<platform::CaptureDevice> input;
    QList<platform::CaptureDevice> sources;

private:
    Answer m_answer;
};

// Records the engine's mixed input as a recording does: each source by a MicrophoneInput, mixed by their
// capture times.
class MixedRecording final : public platform::SampleSink {
public:
    // Each source gets its own MicrophoneInput, in the session's order, and MixedAudioInput
    // combines them.
    explicit MixedRecording(const QList<platform::CaptureDevice>& sources)
    {
        QList<std::shared_ptr<platform::AudioInput>> inputs;
        for (const platform::CaptureDevice& source : sources)
            inputs.append(std::make_shared<platform::MicrophoneInput>(source));
        m_input = std::make_unique<platform::MixedAudioInput>(QStringLiteral("test mix"), inputs);
    }

    // start hands the input a shared_ptr to this object as its sink, so the recording must be
    // created with make_shared.
    void start(std::shared_ptr<MixedRecording> self) { m_input->start(std::move(self)); }
    void stop() { m_input->stop(); }

    void receive(const platform::SampleBuffer& sample) override
    {
        // receive runs on the input's thread, so appending takes the mutex and then wakes record.
        const std::lock_guard lock(m_mutex);
        const auto& block = sample.audioBlock()->samples;
        m_samples.insert(m_samples.end(), block.begin(), block.end());
        m_arrived.notify_all();
    }
    // Dropped buffers are ignored and leave no gap in m_samples.
    void receiveDrop(const platform::SampleBuffer&) override { }
    void inputDidFail(const platform::CaptureInput&, const QString& reason) override
    {
        ADD_FAILURE() << "the mix failed: " << reason.toStdString();
    }

    // Waits until `skip` and then `duration` more of the mix have arrived and returns the latter.
    std::vector<float> record(std::chrono::milliseconds duration, std::chrono::milliseconds skip)
    {
        // One sample is counted per frame at 48 per millisecond, the 48 kHz rate given to tonesIn.
        // For example, a 700 ms skip is 33600 samples.
        const auto frames = [](std::chrono::milliseconds time) { return std::size_t(time.count() * 48); };
        std::unique_lock lock(m_mutex);
        // The window starts from what has already arrived, so skip discards the mix's first
        // moments rather than its very beginning.
        const std::size_t from = m_samples.size() + frames(skip);
        const std::size_t to = from + frames(duration);
        // The timeout is ten times the window plus 5 s; for 1000 ms after 700 ms that is 22 s. On
        // timeout the result is empty, which tonesIn then reports.
        if (!m_arrived.wait_for(lock, 10 * (skip + duration) + 5s, [&] { return m_samples.size() >= to; }))
            return {};
        return {m_samples.begin() + std::ptrdiff_t(from), m_samples.begin() + std::ptrdiff_t(to)};
    }

private:
    std::unique_ptr<platform::MixedAudioInput> m_input;
    std::mutex m_mutex; // guards the two below
    std::condition_variable m_arrived;
    std::vector<float> m_samples;
};

// This is the settings store in which the tests look for previousDefaultOutputKey.
QSettings userDefaults()
{
    return QSettings(QStringLiteral("Tarnvik"), QStringLiteral("com.tarnvik.desktop"));
}

// The engine is set up on the capture engine's session queue, as a recording does.
void setUp(AudioEngine& engine, Session& session)
{
    // The failure tests catch setup's exceptions from this call, so sync must hand them back to
    // its caller.
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.screen-recorder.session"));
    queue.sync([&] { engine.setup(session); });
}

class AudioEngineTest : public ::testing::Test {
protected:
    // User defaults of the test's own: tests that run side by side share one home folder.
    void SetUp() override
    {
        // The folder must exist before settings are redirected into it.
        ASSERT_TRUE(m_defaultsFolder.isValid());
        // This runs before every test body, so each test's settings start empty in its own
        // temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_defaultsFolder.path());
    }

    // Whatever happened, the machine's sound is as it was: the same default output and no module of ours.
    void expectReleased()
    {
        EXPECT_EQ(m_server.defaultSink(), PrivateSoundServer::speakers);
        EXPECT_TRUE(m_server.loadedModules().isEmpty()) << m_server.loadedModules().join(u'\n').toStdString();
        EXPECT_FALSE(userDefaults().contains(previousDefaultOutputKey));
    }

    QTemporaryDir m_defaultsFolder;
    PrivateSoundServer m_server;
};

// These are amplitudes at the microphone's frequency and at 1000 Hz, the frequency of the system
// tone.
struct Tones {
    double microphone;
    double system;
};

QStringList sourceIds(const QList<platform::CaptureDevice>& sources)
{
    QStringList ids;
    for (const platform::CaptureDevice& source : sources)
        ids.append(source.id);
    return ids;
}

Tones tonesIn(const std::vector<float>& samples, double rate)
{
    EXPECT_FALSE(samples.empty());
    return {toneAmplitude(samples, rate, PrivateSoundServer::microphoneFrequency),
        toneAmplitude(samples, rate, 1000)};
}

} // namespace

TEST_F(AudioEngineTest, MixesMicrophoneAndSystemSoundAndStillPlaysTheSoundToTheFormerOutput)
{
    ASSERT_TRUE(m_server.waitUntilRealTime());
    // Some program plays a tone to the default output, before and during the recording.
    TonePlayer systemSound(QString(), 1000.0, 0.5f);
    {
        SourceRecorder microphoneAlone(PrivateSoundServer::microphone);
        // As a baseline, the microphone alone carries its own tone and almost none of the system
        // tone.
        const Tones heard = tonesIn(microphoneAlone.record(500ms), 48000);
        EXPECT_GT(heard.microphone, 0.2);
        EXPECT_LT(heard.system, 0.02) << "without system audio the recording hears the microphone alone";
    }

    Session session;
    {
        AudioEngine engine(microphone);
        setUp(engine, session);
        ASSERT_TRUE(session.input);
        EXPECT_EQ(session.input->id, QStringLiteral("com.tarnvik.recorder.audio-input-device"));
        EXPECT_EQ(session.input->name, QStringLiteral("Tarnvik Recorder Audio Input"));
        // Microphone first, then the loopback monitor, in that order.
        EXPECT_EQ(sourceIds(session.sources),
            QStringList({PrivateSoundServer::microphone, QStringLiteral("TarnvikDevice.monitor")}))
            << "the microphone first, then what is played";
        // While the engine lives, the loopback is the default output and the speakers are saved as
        // the former default.
        EXPECT_EQ(m_server.defaultSink(), QStringLiteral("TarnvikDevice"));
        EXPECT_EQ(userDefaults().value(previousDefaultOutputKey).toString(), PrivateSoundServer::speakers);

        auto recording = std::make_shared<MixedRecording>(session.sources);
        recording->start(recording);
        SourceRecorder formerOutput(PrivateSoundServer::speakers + QStringLiteral(".monitor"));
        // The first 700 ms are skipped so the mix has settled, then 1000 ms (48000 samples) are
        // measured.
        const Tones mixed = tonesIn(recording->record(1000ms, 700ms), 48000);
        recording->stop();
        EXPECT_GT(mixed.microphone, 0.1);
        EXPECT_GT(mixed.system, 0.1);
        // The louder source may be at most three times the quieter, so 0.3 against 0.12 passes at
        // 2.5.
        EXPECT_LT(std::max(mixed.microphone, mixed.system) / std::min(mixed.microphone, mixed.system), 3.0)
            << "microphone " << mixed.microphone << ", system " << mixed.system;
        // The speakers' monitor hears the system tone through the play-through but not the
        // microphone.
        const Tones played = tonesIn(formerOutput.record(1000ms), 48000);
        EXPECT_GT(played.system, 0.25) << "the play-through carries the system sound to the former output";
        EXPECT_LT(played.microphone, 0.02);
    }
    expectReleased();
}

TEST_F(AudioEngineTest, ReleasesEverythingAtOnceWhenSetUpFails)
{
    struct Case {
        const char* name;
        platform::CaptureDevice microphone;
        Session::Answer answer;
        std::function<void(const std::exception&)> check;
    };
    // An unplugged microphone fails with aggregateDeviceCreationFailed, and the message is the
    // kind's own name. The session's refusal comes through as its util::Error text.
    const Case cases[] = {
        {"the microphone is gone", {QStringLiteral("UnpluggedMicrophone"), QStringLiteral("Gone")},
            Session::Answer::take,
            [](const std::exception& error) {
                const auto* engineError = dynamic_cast<const AudioEngineError*>(&error);
                ASSERT_TRUE(engineError) << error.what();
                EXPECT_EQ(engineError->kind(), AudioEngineErrorKind::aggregateDeviceCreationFailed);
                EXPECT_EQ(engineError->message(), QStringLiteral("aggregateDeviceCreationFailed"));
            }},
        {"the session refuses the input", microphone, Session::Answer::refuse,
            [](const std::exception& error) {
                EXPECT_STREQ(error.what(), "the session cannot take more inputs");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioEngine engine(c.microphone);
        Session session(c.answer);
        try {
            // This step must throw, so reaching the next statement is a failure.
            setUp(engine, session);
            ADD_FAILURE() << "set up";
        } catch (const std::exception& error) {
            c.check(error);
        }
        // Released before the engine itself goes.
        expectReleased();
    }
}

TEST_F(AudioEngineTest, FailsWithoutASoundServerToHostTheLoopbackDevice)
{
    Session session;
    ScopedLogCapture log;
    {
        // The server is unreachable only while the engine exists, so expectReleased later sees the
        // private server again.
        const NoSoundServer nowhere;
        AudioEngine engine(microphone);
        try {
            setUp(engine, session);
            ADD_FAILURE() << "set up";
        } catch (const AudioEngineError& error) {
            // Only an AudioEngineError is caught, and its kind must be driverActivationFailed.
            EXPECT_EQ(error.kind(), AudioEngineErrorKind::driverActivationFailed);
        }
    }
    EXPECT_TRUE(
        log.texts().contains(QStringLiteral("[AudioEngine] *** Error: Unable to activate and find driver!")));
    expectReleased();
}

TEST_F(AudioEngineTest, WithTheOutputLeftOnTheLoopbackDeviceRecordsWithoutPlayThrough)
{
    // As a run that crashed leaves it: the loopback device, made by the program, is the default output.
    const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
    // The sink is loaded through ownedModules, which makes it a module the program counts as its
    // own, so the engine's release unloads it.
    app::ownedModules::loadNullSink(
        *server, QStringLiteral("TarnvikDevice"), QStringLiteral("TarnvikDevice"), 24000, 2);
    server->setDefaultSink(QStringLiteral("TarnvikDevice"));
    ScopedLogCapture log;
    {
        AudioEngine engine(microphone);
        Session session;
        setUp(engine, session);
        EXPECT_TRUE(session.input);
    }
    // With the former output equal to the loopback, no play-through is built. The error is logged,
    // but the session still gets its input.
    EXPECT_TRUE(log.texts().contains(QStringLiteral("[AudioEngine] *** Error: Creating playthrough, no "
                                                    "previous output or same as driver! TarnvikDevice")));
    // Removing the device sends the server back to an output of its own choosing (here either of the
    // test server's two, which it ranks alike).
    EXPECT_NE(m_server.defaultSink(), QStringLiteral("TarnvikDevice"));
    EXPECT_TRUE(m_server.loadedModules().isEmpty()) << m_server.loadedModules().join(u'\n').toStdString();
}

TEST_F(AudioEngineTest, APlayThroughThatCannotBeBuiltFailsAloneAndGivesTheOutputBack)
{
    // An output that takes no plain sound (pass-through only) cannot be played through to.
    m_server.loadModule(
        QStringLiteral("module-null-sink"), QStringLiteral("sink_name=Passthrough formats=ac3-iec61937"));
    // A pass-through-only sink becomes the default output.
    m_server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("Passthrough")});
    ScopedLogCapture log;
    {
        AudioEngine engine(microphone);
        Session session;
        setUp(engine, session);
        EXPECT_TRUE(session.input) << "the recording goes on";
        // The play-through failure hands the default back to Passthrough during the engine's
        // lifetime, not only at release.
        EXPECT_EQ(m_server.defaultSink(), QStringLiteral("Passthrough")) << "the user hears the sound again";
    }
    EXPECT_FALSE(log.texts().filter(QStringLiteral("Cannot Init CAPlayThrough")).isEmpty());
    EXPECT_EQ(m_server.defaultSink(), QStringLiteral("Passthrough"));
    // Only the user's Passthrough module remains; the engine's modules are gone.
    EXPECT_EQ(m_server.loadedModules().size(), 1) << m_server.loadedModules().join(u'\n').toStdString();
}

// Sets up a crashed run's leftovers: both owned sinks, the default on the loopback, the saved key,
// plus a module of the user's own that must survive.
TEST_F(AudioEngineTest, AtStartUndoesWhatACrashedRunLeft)
{
    const std::shared_ptr<platform::SoundServer> server = platform::integration().soundServer();
    app::ownedModules::loadNullSink(
        *server, QStringLiteral("TarnvikDevice"), QStringLiteral("TarnvikDevice"), 24000, 2);
    // This aggregate sink is loaded at 48000 Hz with one channel, unlike the loopback's 24000 Hz
    // with two.
    app::ownedModules::loadNullSink(
        *server, app::AudioEngine::aggregateDeviceUid, app::AudioEngine::aggregateDeviceName, 48000, 1);
    server->setDefaultSink(QStringLiteral("TarnvikDevice"));
    userDefaults().setValue(previousDefaultOutputKey, PrivateSoundServer::speakers);
    const QString usersOwn =
        m_server.loadModule(QStringLiteral("module-null-sink"), QStringLiteral("sink_name=UsersOwn"));

    // The call is static and needs no engine instance.
    AudioEngine::restoreAudioLeftByEarlierRun();

    EXPECT_EQ(m_server.defaultSink(), PrivateSoundServer::speakers);
    // Only the user's module is left, so owned modules are told apart from other sinks.
    EXPECT_EQ(m_server.loadedModules(), QStringList {QStringLiteral("module-null-sink sink_name=UsersOwn")});
    EXPECT_FALSE(userDefaults().contains(previousDefaultOutputKey));
}
