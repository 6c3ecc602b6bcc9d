/*
 * Checks that a real capture whose device disappears mid-recording ends as a failed recording that
 * still leaves a finished movie. XServerCaptureDevices ties the engine's displays and screen
 * inputs to one named X server, while its sound inputs still come from the system devices. The
 * fixture starts an engine that reports to its EngineEvents while its log capture collects the log
 * lines. Each test waits for the start and for a first fragment on disk, removes the device, then
 * calls expectFailureKeepingTheMovie to check the report, the log and the file's boxes.
 */
#include "Platform/X11/X11DisplayList.h"
#include "Platform/X11/X11ScreenInput.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/PrivateXServer.h"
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
using tarnvik::testing::eventually;
using tarnvik::testing::MovieProbe;
using tarnvik::testing::runTask;

namespace {

// The machine's microphones, and the screens of one X server by its name.
class XServerCaptureDevices final : public app::CaptureDevices {
public:
    // The name is kept and handed to every display list and screen input made here, so both read
    // the same server.
    explicit XServerCaptureDevices(QString xDisplayName) : m_xDisplayName(std::move(xDisplayName)) { }

    QList<platform::Display> displays() override
    {
        // Each call asks a new X11DisplayList for the named server's displays.
        return platform::X11DisplayList(m_xDisplayName).displays();
    }
    std::shared_ptr<platform::ScreenInput> makeScreenInput(const platform::Display& display) override
    {
        return std::make_shared<platform::X11ScreenInput>(display, m_xDisplayName);
    }
    std::shared_ptr<platform::AudioInput> makeAudioInput(const platform::CaptureDevice& device) override
    {
        // Only the screen side follows the named server: sound comes from the system devices, as
        // the microphone test uses them.
        return app::CaptureDevices::system()->makeAudioInput(device);
    }

private:
    const QString m_xDisplayName;
};

// Real captures whose device goes away mid-recording: each must end as a failed recording that keeps
// what was recorded up to then, finished and playable.
class CaptureFailureTest : public ::testing::Test {
protected:
    // The delegate is set before startRecording so the "start" event reaches m_events; every
    // engine started here reports into the fixture's one EngineEvents, so a test should start only
    // one.
    std::shared_ptr<ScreenRecorderEngine> startEngine(
        const ScreenRecorderConfiguration& configuration, std::shared_ptr<app::CaptureDevices> devices)
    {
        auto engine = std::make_shared<ScreenRecorderEngine>(configuration, std::move(devices));
        engine->setDelegate(m_events);
        engine->startRecording();
        return engine;
    }

    bool wait(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 15s)
    {
        // The outer limit is 5 s longer than the condition's own, so a condition that never holds
        // normally ends by its own timeout.
        return runTask(eventually(condition, timeout), timeout + 5s);
    }

    // Checks the report and the file of a recording whose input went away.
    void expectFailureKeepingTheMovie(const QString& path, const QString& cause)
    {
        // The recording must have ended first; after that, the events must be exactly a start and
        // a failure, with no finish.
        ASSERT_TRUE(wait([&] { return m_events->hasEnded(); }));
        EXPECT_EQ(m_events->events, QStringList({"start", "fail"}));
        ASSERT_TRUE(m_events->failure);
        EXPECT_EQ(m_events->failure->kind(), ScreenRecorderEngineErrorKind::captureFailed);
        EXPECT_TRUE(m_events->failure->message().contains(cause)) << m_events->failure->what();
        EXPECT_EQ(m_events->failure->keptFile(), QUrl::fromLocalFile(path));
        // The failure is logged exactly once; on a mismatch the whole log is printed.
        EXPECT_TRUE(m_log.texts().filter("capture failed! ").size() == 1)
            << m_log.texts().join('\n').toStdString();
        const QStringList boxes = MovieProbe::topLevelBoxes(path);
        // "moov" right after "ftyp", with no "moof" anywhere, means the fragments written during
        // recording were made into one finished movie.
        EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"}))
            << "finished: " << boxes.join(' ').toStdString();
        EXPECT_FALSE(boxes.contains("moof"));
    }

    QTemporaryDir m_folder;
    // Shared by every engine the fixture starts and read only after its end.
    std::shared_ptr<EngineEvents> m_events = std::make_shared<EngineEvents>();
    tarnvik::testing::ScopedLogCapture m_log;
};

TEST_F(CaptureFailureTest, AnXServerThatGoesAwayEndsTheRecordingAsAFailureThatKeepsTheMovie)
{
    // A server of the test's own, so stopping it takes away only this recording's screen.
    tarnvik::testing::PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    auto devices = std::make_shared<XServerCaptureDevices>(server.displayName());
    const auto display = platform::X11DisplayList(server.displayName()).mainDisplay();
    ASSERT_TRUE(display);
    ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_folder.filePath("display-gone.mp4")));
    // The display and its size come from the private server, so the engine records that server and
    // not the environment's.
    configuration.displayID = display->id;
    configuration.size = display->frame().size();
    const QString path = configuration.url().toLocalFile();
    auto engine = startEngine(configuration, devices);
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    // The first fragment of the movie is on disk.
    ASSERT_TRUE(wait([&] { return MovieProbe::videoFramesSoFar(path) >= 20; }));

    // Stopping the server is the device going away; the failure's message must name the "X
    // server".
    server.stop();

    expectFailureKeepingTheMovie(path, "X server");
    EXPECT_GE(MovieProbe::videoFrameTimes(path).size(), 20u);
    // The kept movie has the display's width in pixels.
    EXPECT_EQ(MovieProbe::summarize(path).video->width, display->pixelFrame.width());
}

TEST_F(CaptureFailureTest, AMicrophoneThatGoesAwayEndsTheRecordingAsAFailureThatKeepsTheMovie)
{
    tarnvik::testing::PrivateSoundServer soundServer;
    ASSERT_TRUE(soundServer.waitUntilRealTime());
    // The source "PluggedMicrophone" remaps the monitor of "MicrophoneFeed"; unloading this module
    // later removes it while it is recorded.
    const QString microphoneModule = soundServer.loadModule(QStringLiteral("module-remap-source"),
        QStringLiteral("master=MicrophoneFeed.monitor source_name=PluggedMicrophone"));
    ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_folder.filePath("microphone-gone.mp4")));
    // The frame size must match the region's size.
    configuration.captureRegion = QRectF(100, 100, 320, 240);
    configuration.size = configuration.captureRegion->size();
    configuration.microphone =
        platform::CaptureDevice {QStringLiteral("PluggedMicrophone"), QStringLiteral("Plugged microphone")};
    const QString path = configuration.url().toLocalFile();
    auto engine = startEngine(configuration, app::CaptureDevices::system());
    ASSERT_TRUE(wait([&] { return m_events->events.contains("start"); }));
    // Sound is in the movie's first fragment.
    ASSERT_TRUE(wait([&] { return MovieProbe::audioSamplesSoFar(path) >= 24'000; }));

    // Removes the source the engine is reading from.
    soundServer.pactl({QStringLiteral("unload-module"), microphoneModule});

    expectFailureKeepingTheMovie(path, "sound server");
    // The samples already in the movie before the unload are kept.
    EXPECT_GE(MovieProbe::decodeAudio(path).samples.size(), 24'000u);
    EXPECT_GE(MovieProbe::videoFrameTimes(path).size(), 20u);
}

} // namespace
