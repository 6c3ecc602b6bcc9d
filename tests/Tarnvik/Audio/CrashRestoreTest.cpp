// A program killed outright while its recording has the default output on the loopback device leaves the
// user's sound as it was: its guardian sets the output back and unloads the program's modules, also when
// the first guardian was killed before.
#include "tests/support/Audio/GuardianProcesses.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tarnvik::testing::PrivateSoundServer;

namespace {

// Starts RecordUntilKilled with system audio and waits for its recording to run.
void startRecording(QProcess& recorder, const QTemporaryDir& folder)
{
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder.start(QStringLiteral(RECORD_UNTIL_KILLED),
        {folder.filePath(QStringLiteral("killed.mp4")), PrivateSoundServer::microphone,
            QStringLiteral("system-audio")});
    ASSERT_TRUE(recorder.waitForStarted(10000));
    while (!recorder.canReadLine() && recorder.state() == QProcess::Running)
        recorder.waitForReadyRead(20000);
    ASSERT_EQ(recorder.readLine().trimmed(), "recording started");
}

// Expects the default output to be the speakers again and no module of the program to be left. How soon
// is the guardian's speed, which a busy machine slows down (the check itself runs pactl twice a round):
// the wait is generous, and the time it took is printed.
void expectTheSoundSetBack(const PrivateSoundServer& server)
{
    const bool restored = tarnvik::testing::waitUntil(
        [&] {
            return server.defaultSink() == PrivateSoundServer::speakers && server.loadedModules().isEmpty();
        },
        30s);
    EXPECT_TRUE(restored) << server.defaultSink().toStdString() << "; "
                          << server.loadedModules().join(u'\n').toStdString();
}

} // namespace

TEST(CrashRestoreTest, AProgramKilledDuringASystemAudioRecordingLeavesTheSoundAsItWas)
{
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilRealTime());
    QTemporaryDir folder;
    QProcess recorder;
    ASSERT_NO_FATAL_FAILURE(startRecording(recorder, folder));
    ASSERT_EQ(server.defaultSink(), QStringLiteral("TarnvikDevice"));
    ASSERT_FALSE(server.loadedModules().isEmpty());

    ::kill(pid_t(recorder.processId()), SIGKILL);
    QElapsedTimer sinceKill;
    sinceKill.start();
    ASSERT_TRUE(recorder.waitForFinished(10000));
    expectTheSoundSetBack(server);
    std::cout << "the sound was set back " << sinceKill.elapsed() << " ms after the kill\n";
}

TEST(CrashRestoreTest, AGuardianKilledDuringTheRecordingIsReplacedAndTheReplacementSetsTheSoundBack)
{
    PrivateSoundServer server;
    ASSERT_TRUE(server.waitUntilRealTime());
    QTemporaryDir folder;
    QProcess recorder;
    ASSERT_NO_FATAL_FAILURE(startRecording(recorder, folder));
    const pid_t program = pid_t(recorder.processId());
    const QList<pid_t> first = tarnvik::testing::audioGuardiansOf(program);
    ASSERT_EQ(first.size(), 1);

    ASSERT_EQ(::kill(first.first(), SIGKILL), 0);
    ASSERT_TRUE(tarnvik::testing::waitUntil(
        [&] {
            const QList<pid_t> now = tarnvik::testing::audioGuardiansOf(program);
            return now.size() == 1 && now.first() != first.first();
        },
        30s))
        << "a new guardian watches the swap";
    EXPECT_EQ(recorder.state(), QProcess::Running);
    ::kill(program, SIGKILL);
    ASSERT_TRUE(recorder.waitForFinished(10000));

    expectTheSoundSetBack(server);
}
