/*
 * Checks how claimInstance settles a launch: it runs as the instance, hands its links over to one
 * that is running, is refused, or runs without a lock. The fixture's two fake channels share one
 * fake lock, so once running has claimed it, channel can only be secondary. Each case checks
 * whether the clean-up callback ran, what went to standard error, what notifications were
 * requested and what was logged. Refusals are told both on standard error and in a notification,
 * and a failing notification centre still leaves the words on standard error.
 */
#include "Tarnvik/Shell/InstanceLaunch.h"

#include "Platform/Desktop/NullDesktopLayers.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeInstanceChannel.h"
#include "tests/support/FakeNotificationCenter.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::LaunchDecision;

namespace {

// One launch of the program, with another that may already be the instance.
class InstanceLaunchTest : public ::testing::Test {
protected:
    // Captures standard error around one claim that carries a single tarnvik link, counts clean-up
    // calls and gives the fixture's fake notification centre to the claim.
    LaunchDecision launch(platform::InstanceChannel& channel)
    {
        ::testing::internal::CaptureStderr();
        const LaunchDecision decision = app::claimInstance(
            channel, {QUrl(QStringLiteral("tarnvik://record?series_id=42"))}, [this] { ++cleanUps; },
            [this] { return notifications; });
        errorOutput = QString::fromStdString(::testing::internal::GetCapturedStderr());
        return decision;
    }

    // Shared by both channels, so whichever claims first holds it and the other sees it as taken.
    std::shared_ptr<support::FakeInstanceLock> lock = std::make_shared<support::FakeInstanceLock>();
    support::FakeInstanceChannel running {lock};
    support::FakeInstanceChannel channel {lock};
    std::shared_ptr<support::FakeNotificationCenter> notifications =
        std::make_shared<support::FakeNotificationCenter>();
    // How many times claimInstance called the clean-up callback; only the launch that runs as the
    // instance should call it, and only once.
    int cleanUps = 0;
    QString errorOutput;
    // Captures log lines for the life of the test, for the checks on what was logged.
    support::ScopedLogCapture log;
};

} // namespace

TEST_F(InstanceLaunchTest, TheLaunchThatTakesTheLockRunsAndCleansUpOnce)
{
    // No one holds the lock, so this launch becomes the instance, cleans up once and says nothing.
    EXPECT_EQ(launch(channel), LaunchDecision::runAsInstance);

    EXPECT_EQ(cleanUps, 1);
    EXPECT_TRUE(errorOutput.isEmpty());
    EXPECT_TRUE(notifications->requests.isEmpty());
}

TEST_F(InstanceLaunchTest, ALaunchTheInstanceTakesEndsWithoutCleaningUp)
{
    // running takes the lock first with no links of its own, so channel's launch hands its link
    // over and ends.
    ASSERT_EQ(running.claim({}), platform::InstanceChannel::Role::primary);

    EXPECT_EQ(launch(channel), LaunchDecision::handedOver);

    EXPECT_EQ(cleanUps, 0);
    EXPECT_TRUE(errorOutput.isEmpty());
}

TEST_F(InstanceLaunchTest, ALaunchAStoppedInstanceDoesNotTakeSaysSoAndEndsWithoutCleaningUp)
{
    ASSERT_EQ(running.claim({}), platform::InstanceChannel::Role::primary);
    // running still holds the lock but no longer answers, so the hand-over cannot complete.
    running.answering = false;

    EXPECT_EQ(launch(channel), LaunchDecision::refused);

    EXPECT_EQ(cleanUps, 0);
    EXPECT_TRUE(errorOutput.startsWith(QStringLiteral(
        "Tarnvik is already running. It did not answer within 3 seconds, so it may be busy or stopped.")))
        << errorOutput.toStdString();
    // A refusal is also told in exactly one notification and logged once with "single instance" in
    // the line.
    ASSERT_EQ(notifications->requests.size(), 1);
    EXPECT_EQ(notifications->requests[0].title, QStringLiteral("Tarnvik is already running"));
    EXPECT_TRUE(
        notifications->requests[0].body.contains(QStringLiteral("without starting a second Tarnvik")));
    EXPECT_EQ(log.texts().filter(QStringLiteral("single instance")).size(), 1);
}

TEST_F(InstanceLaunchTest, ALinkTooLongToHandOverEndsTheLaunchSayingTheLinkIsTooLong)
{
    ASSERT_EQ(running.claim({}), platform::InstanceChannel::Role::primary);
    // The prefix plus maximumHandOverBytes characters is longer than the limit by the prefix's
    // length.
    const QUrl longLink(QStringLiteral("https://acme.tarnvik.com/v/")
        + QString(platform::InstanceChannel::maximumHandOverBytes, u'x'));

    ::testing::internal::CaptureStderr();
    const LaunchDecision decision = app::claimInstance(
        channel, {longLink}, [this] { ++cleanUps; }, [this] { return notifications; });
    errorOutput = QString::fromStdString(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(decision, LaunchDecision::refused);
    EXPECT_EQ(cleanUps, 0);
    ASSERT_EQ(notifications->requests.size(), 1);
    EXPECT_EQ(notifications->requests[0].title, QStringLiteral("The link is too long for Tarnvik"));
    EXPECT_EQ(notifications->requests[0].body,
        QStringLiteral(
            "Tarnvik is running, but it cannot take this link: the link is 65 KiB long, longer than "
            "the 64 KiB the running Tarnvik takes. The link was not opened; check that it was copied "
            "whole."));
    // The launch is refused as too long, not as unanswered.
    EXPECT_FALSE(errorOutput.contains(QStringLiteral("did not answer")));
    EXPECT_TRUE(errorOutput.startsWith(QStringLiteral("The link is too long for Tarnvik. ")))
        << errorOutput.toStdString();
}

TEST_F(InstanceLaunchTest, WithoutALockTheLaunchRunsButLeavesTheCleanUpAloneAndSaysWhy)
{
    // A channel with no lock at all, carrying the reason it gives.
    platform::NullInstanceChannel noLock(QStringLiteral("the lock is switched off"));

    // Runs anyway, but without calling clean-up, and the reason goes to standard error and to one
    // notification.
    EXPECT_EQ(launch(noLock), LaunchDecision::runWithoutLock);

    EXPECT_EQ(cleanUps, 0);
    EXPECT_TRUE(errorOutput.contains(QStringLiteral("unavailable: the lock is switched off")))
        << errorOutput.toStdString();
    EXPECT_EQ(notifications->requests.size(), 1);
}

TEST_F(InstanceLaunchTest, WhenNoNotificationCanBeShownTheWordsStillGoToStandardError)
{
    ASSERT_EQ(running.claim({}), platform::InstanceChannel::Role::primary);
    running.answering = false;
    // The notification centre fails, so the words reach the user only through standard error.
    notifications->failure = QStringLiteral("no notification server");

    EXPECT_EQ(launch(channel), LaunchDecision::refused);

    EXPECT_TRUE(errorOutput.startsWith(QStringLiteral("Tarnvik is already running.")))
        << errorOutput.toStdString();
    // The notification failure is logged exactly once.
    EXPECT_EQ(log.texts().filter(QStringLiteral("no notification server")).size(), 1);
}
