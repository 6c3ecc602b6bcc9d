// A screen recording with sound whose sound server goes away, as PulseAudio or its stand-in does when it
// restarts (it closes its devices, then its connections) or crashes (every connection breaks at once):
// in the middle of the recording, while the recording stops, and while it starts. The program never
// crashes nor hangs: a recording that loses its sound ends as a failure told in words that keeps what
// was recorded, finished and playable; one the user stopped first is finished whole; one that cannot
// start says why.
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/RunTask.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::ScreenRecorderEngine;
using app::ScreenRecorderEngineErrorKind;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::waitUntil;

namespace {

struct Loss {
    const char* name;
    bool systemAudio;
    PrivateSoundServer::Ending ending;
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

std::string lossName(const ::testing::TestParamInfo<Loss>& info)
{
    return info.param.name;
}

const Loss losses[] = {
    {"MicrophoneServerKilled", false, PrivateSoundServer::Ending::killed},
    {"MicrophoneServerRestarting", false, PrivateSoundServer::Ending::terminated},
    {"SystemAudioServerKilled", true, PrivateSoundServer::Ending::killed},
    {"SystemAudioServerRestarting", true, PrivateSoundServer::Ending::terminated},
};

class SoundServerLossTest : public ::testing::TestWithParam<Loss> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_server.waitUntilRealTime());
    }

    ScreenRecorderConfiguration configuration() const
    {
        ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_path));
        configuration.captureRegion = QRectF(100, 100, 320, 240);
        configuration.size = configuration.captureRegion->size();
        configuration.microphone =
            platform::CaptureDevice {PrivateSoundServer::microphone, PrivateSoundServer::microphone};
        configuration.captureSystemAudio = GetParam().systemAudio;
        return configuration;
    }

    void start()
    {
        m_engine = std::make_shared<ScreenRecorderEngine>(configuration());
        m_engine->setDelegate(m_events);
        m_engine->startRecording();
    }

    // Starts the recording and waits until sound is in the movie's first fragment.
    void startWithSoundInTheMovie()
    {
        start();
        ASSERT_TRUE(
            waitUntil([&] { return m_events->hasEnded() || m_events->events.contains("start"); }, 30s));
        ASSERT_EQ(m_events->events, QStringList {"start"});
        ASSERT_TRUE(waitUntil([&] { return MovieProbe::audioSamplesSoFar(m_path) >= 24'000; }, 30s));
    }

    // Generous: every wait on a server that does not answer ends after PulseConnection::answerTimeout.
    bool hasEnded()
    {
        return waitUntil([&] { return m_events->hasEnded(); }, 60s);
    }

    bool logged(const QString& text)
    {
        return waitUntil([&] { return !m_log.texts().filter(text).isEmpty(); }, 30s);
    }

    void expectAFinishedMovieWithSound()
    {
        const QStringList boxes = MovieProbe::topLevelBoxes(m_path);
        EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"}))
            << "finished: " << boxes.join(' ').toStdString();
        EXPECT_GE(MovieProbe::decodeAudio(m_path).samples.size(), 24'000u);
        EXPECT_GE(MovieProbe::videoFrameTimes(m_path).size(), 10u);
    }

    void expectAFailureThatKeepsTheMovie()
    {
        ASSERT_TRUE(hasEnded());
        EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::captureFailed);
        EXPECT_TRUE(m_events->failure->message().contains("sound server")) << m_events->failure->what();
        EXPECT_EQ(m_events->failure->keptFile(), QUrl::fromLocalFile(m_path));
        expectAFinishedMovieWithSound();
    }

    QTemporaryDir m_folder;
    const QString m_path = m_folder.filePath("sound-gone.mp4");
    PrivateSoundServer m_server;
    std::shared_ptr<EngineEvents> m_events = std::make_shared<EngineEvents>();
    tarnvik::testing::ScopedLogCapture m_log;
    std::shared_ptr<ScreenRecorderEngine> m_engine;
};

TEST_P(SoundServerLossTest, InTheMiddleEndsTheRecordingAsAFailureThatKeepsTheMovie)
{
    ASSERT_NO_FATAL_FAILURE(startWithSoundInTheMovie());

    m_server.stopServer(GetParam().ending);

    expectAFailureThatKeepsTheMovie();
}

TEST_P(SoundServerLossTest, ThatComesBackAtOnceFindsNothingOfTheRecordingLeft)
{
    ASSERT_NO_FATAL_FAILURE(startWithSoundInTheMovie());

    // As a sound server that restarts does: a new one takes the old one's place at once.
    m_server.stopServer(GetParam().ending);
    m_server.startServer();

    expectAFailureThatKeepsTheMovie();
    EXPECT_EQ(m_server.defaultSink(), PrivateSoundServer::speakers);
    EXPECT_TRUE(m_server.loadedModules().isEmpty()) << m_server.loadedModules().join(u'\n').toStdString();
}

TEST_P(SoundServerLossTest, DuringTheStopFinishesTheWholeRecording)
{
    ASSERT_NO_FATAL_FAILURE(startWithSoundInTheMovie());

    // The server hangs, so that the stop waits for it where it does (the play-through's streams, the
    // sound set back), and goes away meanwhile.
    m_server.freeze();
    m_engine->stopRecording();
    ASSERT_TRUE(logged(QStringLiteral("stopRecording()")));
    if (GetParam().systemAudio) {
        ASSERT_TRUE(logged(QStringLiteral("[Playthrough stop]")));
    }
    m_server.stopServer(GetParam().ending);

    ASSERT_TRUE(hasEnded());
    EXPECT_EQ(m_events->events, QStringList({"start", "finish"}))
        << (m_events->failure ? m_events->failure->what() : "");
    expectAFinishedMovieWithSound();
}

TEST_P(SoundServerLossTest, WhileTheRecordingStartsFailsItInWords)
{
    // The server hangs while the recording asks it for its sound, and goes away meanwhile.
    m_server.freeze();
    start();
    ASSERT_TRUE(logged(GetParam().systemAudio ? QStringLiteral("System audio enabled")
                                              : QStringLiteral("System audio not enabled")));
    m_server.stopServer(GetParam().ending);

    ASSERT_TRUE(hasEnded());
    EXPECT_EQ(m_events->events, QStringList {"fail"});
    ASSERT_TRUE(m_events->failure);
    EXPECT_TRUE(m_events->failure->message().contains("sound server")) << m_events->failure->what();
}

INSTANTIATE_TEST_SUITE_P(Losses, SoundServerLossTest, ::testing::ValuesIn(losses), lossName);

} // namespace
