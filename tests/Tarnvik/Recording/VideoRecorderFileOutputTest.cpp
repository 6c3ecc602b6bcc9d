/*
 * Drives the movie-file output the way the engine does, and checks what ends up on disk. A helper
 * configures the output on a session that has a synthetic screen input, runs the session, records
 * for a given time, stops, and waits for the delegate to report the end. One test expects a
 * finished 640 by 360 movie with decodable sound. The other aims the output at a file that already
 * exists and expects a failure, with that file's bytes left untouched.
 */
#include "Tarnvik/Recording/VideoRecorderFileOutput.h"

#include "Platform/Media/CaptureSession.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Recording/EngineEvents.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"
#include "tests/support/RunTask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using app::ScreenRecorderConfiguration;
using app::VideoRecorderFileOutput;
using tarnvik::testing::EngineEvents;
using tarnvik::testing::eventually;
using tarnvik::testing::runTask;
using tarnvik::testing::SyntheticCaptureDevices;

namespace {

// The movie-file output, driven as the engine drives an output: configured on a session with a screen
// input, started once the session runs, stopped after it.
class VideoRecorderFileOutputTest : public ::testing::Test {
protected:
    // The order mirrors the engine's: the input and the output are set up between begin and
    // commit, recording starts only once the session runs, and the session stops before the output
    // does.
    void record(VideoRecorderFileOutput& output, std::chrono::milliseconds duration)
    {
        platform::CaptureSession session;
        session.beginConfiguration();
        session.addInput(m_devices->makeScreenInput(m_devices->displays().first()));
        output.configure(session);
        session.commitConfiguration();
        session.startRunning();
        output.startRecording();
        // The condition never holds, so this only lets the recording run for the given duration.
        runTask(eventually([] { return false; }, duration));
        session.stopRunning();
        output.stopRecording();
        // The outer 35 s bound lies beyond the 30 s wait, so a recording that never ends fails the
        // assertion instead of hanging the test.
        ASSERT_TRUE(runTask(eventually([&] { return m_events->hasEnded(); }, 30s), 35s));
    }

    ScreenRecorderConfiguration configuration(const QString& name) const
    {
        ScreenRecorderConfiguration configuration(QUrl::fromLocalFile(m_folder.filePath(name)));
        configuration.size = QSizeF(640, 360);
        // The synthetic microphone gives the movie its sound track, which the first test decodes.
        configuration.microphone = SyntheticCaptureDevices::microphone;
        return configuration;
    }

    QTemporaryDir m_folder;
    std::shared_ptr<SyntheticCaptureDevices> m_devices = std::make_shared<SyntheticCaptureDevices>();
    std::shared_ptr<EngineEvents> m_events = std::make_shared<EngineEvents>();
};

TEST_F(VideoRecorderFileOutputTest, RecordsTheScreenAndTheMicrophoneStraightIntoTheFile)
{
    const auto settings = configuration(QStringLiteral("file-output.mp4"));
    auto output = std::make_shared<VideoRecorderFileOutput>(settings, m_devices);
    output->setDelegate(m_events);

    record(*output, 600ms);

    // A clean run reports exactly one event, "finish", with the configured URL.
    EXPECT_EQ(m_events->events, QStringList({"finish"}));
    EXPECT_EQ(m_events->finishedUrl, settings.url());
    const auto summary = tarnvik::testing::MovieProbe::summarize(settings.url().toLocalFile());
    ASSERT_TRUE(summary.video && summary.audio);
    EXPECT_EQ(QSizeF(summary.video->width, summary.video->height), QSizeF(640, 360));
    EXPECT_FALSE(tarnvik::testing::MovieProbe::decodeAudio(settings.url().toLocalFile()).samples.empty());
}

TEST_F(VideoRecorderFileOutputTest, AFileItCouldNotWriteIsReportedAsAFailureAndTheOtherFileStays)
{
    const auto settings = configuration(QStringLiteral("taken.mp4"));
    QFile taken(settings.url().toLocalFile());
    // The destination is taken before the output is built, so the failure to write there comes
    // from the output itself.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone's file");
    taken.close();
    auto output = std::make_shared<VideoRecorderFileOutput>(settings, m_devices);
    output->setDelegate(m_events);

    record(*output, 300ms);

    EXPECT_EQ(m_events->events, QStringList({"fail"}));
    EXPECT_EQ(m_events->failure->kind(), app::ScreenRecorderEngineErrorKind::recordingFailed);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    // The earlier file must keep its exact bytes: the failed recording neither truncates nor
    // overwrites it.
    EXPECT_EQ(taken.readAll(), "someone's file");
}

} // namespace
