#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

using tarnvik::testing::MovieProbe;

namespace {

// Seconds of picture and of sound a movie, maybe still being written, plays so far; 0 for a track that
// cannot be read yet.
std::pair<double, double> playableSeconds(const QString& path)
{
    std::pair<double, double> seconds {0, 0};
    try {
        const std::vector<double> frames = MovieProbe::videoFrameTimes(path);
        seconds.first = frames.empty() ? 0 : frames.back();
        const auto sound = MovieProbe::decodeAudio(path);
        seconds.second = sound.sampleRate > 0 ? double(sound.samples.size()) / sound.sampleRate : 0;
    } catch (const std::exception&) {
        // Not a movie yet: nothing plays.
    }
    return seconds;
}

} // namespace

// A recording whose program is killed outright keeps what it recorded up to its last whole fragment.
// The kill comes once the file holds nine seconds: a machine too busy to encode in real time writes its
// fragments later than it captures, and how much later depends on the machine, not on what a kill keeps.
TEST(CrashSafetyTest, AProgramKilledAfterTenSecondsOfRecordingLeavesAMovieOfAtLeastNine)
{
    tarnvik::testing::PrivateSoundServer soundServer;
    ASSERT_TRUE(soundServer.waitUntilRealTime());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("killed.mp4"));
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder.start(
        QStringLiteral(RECORD_UNTIL_KILLED), {path, tarnvik::testing::PrivateSoundServer::microphone});
    ASSERT_TRUE(recorder.waitForStarted(10000));
    while (!recorder.canReadLine() && recorder.state() == QProcess::Running)
        recorder.waitForReadyRead(20000);
    ASSERT_EQ(recorder.readLine().trimmed(), "recording started");

    QElapsedTimer recording;
    recording.start();
    QTest::qWait(10000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto [picture, sound] = playableSeconds(path);
            return picture >= 9.0 && sound >= 9.0;
        },
        120'000))
        << "the file never held nine seconds";
    ::kill(pid_t(recorder.processId()), SIGKILL);
    std::cout << "killed after " << recording.elapsed() / 1000.0 << " s of recording\n";
    ASSERT_TRUE(recorder.waitForFinished(10000));
    ASSERT_EQ(recorder.exitStatus(), QProcess::CrashExit);

    const std::vector<double> frames = MovieProbe::videoFrameTimes(path);
    ASSERT_FALSE(frames.empty());
    std::cout << "the killed recording plays " << frames.back() << " s\n";
    EXPECT_GE(frames.back(), 9.0);
    const auto sound = MovieProbe::decodeAudio(path);
    EXPECT_GE(double(sound.samples.size()) / sound.sampleRate, 9.0);
}
