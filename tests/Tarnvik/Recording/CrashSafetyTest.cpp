#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/QtPrinters.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

using tarnvik::testing::MovieProbe;

// A recording whose program is killed outright keeps what it recorded up to its last whole fragment.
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

    QTest::qWait(10000);
    ::kill(pid_t(recorder.processId()), SIGKILL);
    ASSERT_TRUE(recorder.waitForFinished(10000));
    ASSERT_EQ(recorder.exitStatus(), QProcess::CrashExit);

    const std::vector<double> frames = MovieProbe::videoFrameTimes(path);
    ASSERT_FALSE(frames.empty());
    std::cout << "the killed recording plays " << frames.back() << " s\n";
    EXPECT_GE(frames.back(), 9.0);
    const auto sound = MovieProbe::decodeAudio(path);
    EXPECT_GE(double(sound.samples.size()) / sound.sampleRate, 9.0);
}
