#include "Platform/Audio/SoundServer.h"
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "Platform/Integration/Integration.h"
#include "Tarnvik/Audio/OwnedModules.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <future>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// What the test environment's notification server has shown (its history, as JSON); closes them.
QString shownNotifications()
{
    support::dunstctl({QStringLiteral("close-all")});
    return support::dunstctl({QStringLiteral("history")}).value_or(QString());
}

bool isLoaded(const support::PrivateSoundServer& sound, const QString& sinkName)
{
    return !sound.loadedModules().filter(QStringLiteral("sink_name=") + sinkName).isEmpty();
}

// Loads a module the way the program loads its own, so that its start-up clean-up takes it for one.
void loadOwnModule(const QString& sinkName)
{
    app::ownedModules::loadNullSink(*platform::integration().soundServer(), sinkName, sinkName, 48000, 1);
}

// Waits until the instance answers launches: a busy machine may hold up its start for more than a
// launch waits. Asks for a reopen, which changes nothing of what the test looks at.
bool answersLaunches(const QString& runtimeFolder)
{
    return support::waitFor([&] {
        auto launch = std::async(std::launch::async, [runtimeFolder] {
            try {
                return platform::LocalSocketInstanceChannel(runtimeFolder).claim({})
                    == platform::InstanceChannel::Role::secondary;
            } catch (const platform::DesktopError&) {
                return false;
            }
        });
        while (launch.wait_for(0s) != std::future_status::ready)
            QTest::qWait(10);
        return launch.get();
    });
}

} // namespace

// Two launches of the real program by one user, on an X server of the test's own and a sound server of
// its own. The first is the instance; what a later launch does depends on whether it answers.
TEST(SingleInstanceTest, ALaterLaunchHandsOverOrWhenTheInstanceIsStoppedSaysSoAndLeavesItsRecordingAlone)
{
    support::PrivateSoundServer sound;
    support::ProgramXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    shownNotifications();

    // The first launch takes the lock and cleans up what a crashed run left.
    loadOwnModule(QStringLiteral("LeftByACrashedRun"));
    support::ApplicationProcess instance(server.display());
    instance.start({});
    ASSERT_TRUE(support::waitFor([&] { return !isLoaded(sound, QStringLiteral("LeftByACrashedRun")); }))
        << "the instance did not clean up";
    ASSERT_TRUE(answersLaunches(instance.runtimeFolder()));

    // It records; a launch while it answers hands its URL over and ends.
    loadOwnModule(QStringLiteral("RecordingInProgress"));
    support::ApplicationProcess handedOver(instance.user(), server.display());
    handedOver.start({QStringLiteral("tarnvik://record?series_id=42")});
    EXPECT_EQ(handedOver.waitForExit(30s), 0);

    // Stopped, it answers nobody: a launch says so, in words and in a notification, and ends.
    ASSERT_EQ(::kill(pid_t(instance.process().processId()), SIGSTOP), 0);
    support::ApplicationProcess refused(instance.user(), server.display());
    refused.keepErrorOutput();
    refused.start({QStringLiteral("tarnvik://record?series_id=42")});
    const std::optional<int> exitCode = refused.waitForExit(30s);
    ::kill(pid_t(instance.process().processId()), SIGCONT);

    EXPECT_EQ(exitCode, 1);
    const QString words = refused.errorOutput();
    EXPECT_TRUE(
        words.contains(QStringLiteral("Tarnvik is already running. It did not answer within 3 seconds")))
        << words.toStdString();
    EXPECT_TRUE(shownNotifications().contains(QStringLiteral("Tarnvik is already running")));
    EXPECT_TRUE(isLoaded(sound, QStringLiteral("RecordingInProgress")))
        << "the refused launch cleaned up the instance's recording";
    EXPECT_EQ(instance.process().state(), QProcess::Running);
}
