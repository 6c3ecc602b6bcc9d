#include "Util/Observable.h"

#include "Util/SerialQueue.h"
#include "tests/Util/ObservedRecording.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::Recording;

TEST(ObservableTest, PublishesEveryAssignmentAlsoOfTheSameValue)
{
    Recording recording;
    QSignalSpy spy(&recording, &Recording::stateChanged);

    recording.setState(QStringLiteral("recording"));
    recording.setState(QStringLiteral("recording"));
    recording.setState(QStringLiteral("finished"));

    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("recording"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("recording"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("finished"));
}

TEST(ObservableTest, ASubscriptionReceivesTheCurrentValueAtOnceThenEveryChange)
{
    Recording recording;
    recording.setState(QStringLiteral("ready"));
    QStringList seen;
    {
        QObject subscriber;
        util::subscribe(&recording, &Recording::state, &Recording::stateChanged, &subscriber,
            [&](const QString& state) { seen.append(state); });
        EXPECT_EQ(seen, QStringList({"ready"}));

        recording.setState(QStringLiteral("recording"));
        recording.setState(QStringLiteral("recording"));
    }
    recording.setState(QStringLiteral("after the subscriber is gone"));

    EXPECT_EQ(seen, QStringList({"ready", "recording", "recording"}));
}

TEST(ObservableTest, AQueuedSubscriberStillSeesEveryIntermediateValue)
{
    Recording recording;
    QStringList seen;
    QObject subscriber;
    util::subscribe(&recording, &Recording::state, &Recording::stateChanged, &subscriber,
        [&](const QString& state) { seen.append(state); });

    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    queue.sync([&] {
        recording.setState(QStringLiteral("starting"));
        recording.setState(QStringLiteral("recording"));
        recording.setState(QStringLiteral("finishing"));
    });
    const auto task = [&]() -> QCoro::Task<> {
        while (seen.size() < 4)
            co_await QCoro::sleepFor(1ms);
    };
    tarnvik::testing::runTask(task());

    EXPECT_EQ(seen, QStringList({"", "starting", "recording", "finishing"}));
}
