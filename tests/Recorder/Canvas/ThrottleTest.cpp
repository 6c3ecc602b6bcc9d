/*
 * Checks that Throttle runs the first submitted work at once, holds later work back until the end
 * of a fixed interval and then runs only the latest, and that flush and cancel settle what is held
 * back. The manual scheduler moves time only when the test advances it.
 */
#include "Recorder/Canvas/Throttle.h"

#include "tests/support/ManualScheduler.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using recorder::Throttle;

TEST(ThrottleTest, PassesTheFirstAtOnceAndTheLatestOfEachIntervalAtItsEnd)
{
    tarnvik::testing::ManualScheduler scheduler;
    Throttle throttle(scheduler, 3s);
    QStringList ran;
    const auto submit = [&](const QString& name) { throttle.submit([&ran, name] { ran.append(name); }); };

    submit(QStringLiteral("1"));
    EXPECT_EQ(ran, QStringList {"1"});
    for (const char* name : {"2", "3", "4"}) {
        scheduler.advance(500ms);
        submit(QString::fromLatin1(name));
    }
    // Three 500 ms steps put the clock at 1500 ms, so 1499 ms more leaves it 1 ms short of the 3 s
    // interval that "1" opened.
    scheduler.advance(1499ms);
    EXPECT_EQ(ran, QStringList {"1"});
    scheduler.advance(1ms);
    EXPECT_EQ(ran, (QStringList {"1", "4"}));

    // The interval that "4" opened ends with nothing held back; the next work runs at once.
    scheduler.advance(3s);
    submit(QStringLiteral("5"));
    EXPECT_EQ(ran, (QStringList {"1", "4", "5"}));
}

TEST(ThrottleTest, FlushRunsAndCancelDropsWhatIsHeldBack)
{
    tarnvik::testing::ManualScheduler scheduler;
    Throttle throttle(scheduler, 3s);
    QStringList ran;
    throttle.submit([&] { ran.append(QStringLiteral("first")); });
    throttle.submit([&] { ran.append(QStringLiteral("flushed")); });
    throttle.flush();
    // A second flush finds nothing held back and runs nothing.
    throttle.flush();
    throttle.submit([&] { ran.append(QStringLiteral("cancelled")); });
    // The expected list lacks "cancelled", so it was held back rather than run at once; after
    // cancel, ten more seconds never bring it back.
    throttle.cancel();
    scheduler.advance(10s);
    EXPECT_EQ(ran, (QStringList {"first", "flushed"}));
}
