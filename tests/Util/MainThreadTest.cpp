#include "Util/MainThread.h"

#include "Util/Error.h"
#include "Util/SerialQueue.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using tarnvik::testing::runTask;

TEST(MainThreadTest, DispatchesFromAnyThreadToTheMainThread)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    bool ranOnMain = false;
    bool done = false;

    queue.async([&] {
        EXPECT_FALSE(util::isMainThread());
        util::dispatchToMain([&] {
            ranOnMain = util::isMainThread();
            done = true;
        });
    });
    const auto task = [&]() -> QCoro::Task<> {
        while (!done)
            co_await QCoro::sleepFor(1ms);
    };
    runTask(task());

    EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadTest, DispatchedTasksRunAfterTheCurrentEventEvenFromTheMainThread)
{
    QStringList events;
    util::dispatchToMain([&] { events.append(QStringLiteral("dispatched")); });
    events.append(QStringLiteral("caller"));
    const auto task = [&]() -> QCoro::Task<> { co_await QCoro::sleepFor(10ms); };
    runTask(task());

    EXPECT_EQ(events, QStringList({"caller", "dispatched"}));
}

TEST(MainThreadTest, ATaskWithAContextRunsOnlyWhileItsContextLives)
{
    auto kept = std::make_unique<QObject>();
    auto dropped = std::make_unique<QObject>();
    const QPointer<QObject> droppedPointer(dropped.get());
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    QStringList ran;
    queue.sync([&] {
        util::dispatchToMain(kept.get(), [&] { ran.append(QStringLiteral("kept")); });
        util::dispatchToMain(droppedPointer, [&] { ran.append(QStringLiteral("dropped")); });
    });
    dropped.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return !ran.isEmpty(); }));
    util::dispatchToMain([&] { ran.append(QStringLiteral("later")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, QStringList({"kept", "later"}));
}

TEST(MainThreadTest, DispatchAfterWaitsForTheDelay)
{
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 ranAfter = -1;
    util::dispatchToMainAfter(100ms, [&] { ranAfter = elapsed.elapsed(); });

    const auto task = [&]() -> QCoro::Task<> {
        while (ranAfter < 0)
            co_await QCoro::sleepFor(5ms);
    };
    runTask(task());

    EXPECT_GE(ranAfter, 100);
}

TEST(MainThreadTest, CoroutinesMoveBetweenAQueueAndTheMainThread)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    const auto task = [&]() -> QCoro::Task<QStringList> {
        QStringList threads;
        co_await util::resumeOn(queue);
        threads.append(QThread::currentThread()->objectName());
        co_await util::resumeOnMain();
        threads.append(util::isMainThread() ? QStringLiteral("main") : QStringLiteral("other"));
        co_return threads;
    };

    EXPECT_EQ(runTask(task()), QStringList({"com.tarnvik.desktop.test", "main"}));
}

TEST(MainThreadTest, AnExceptionThrownInsideATaskReachesItsAwaiter)
{
    const auto failing = []() -> QCoro::Task<int> {
        co_await QCoro::sleepFor(20ms);
        throw util::Error(QStringLiteral("token refresh failed"));
    };
    const auto awaiting = [&]() -> QCoro::Task<QString> {
        try {
            co_await failing();
        } catch (const util::Error& error) {
            co_return error.message();
        }
        co_return QString();
    };

    EXPECT_EQ(runTask(awaiting()), QStringLiteral("token refresh failed"));
    EXPECT_THROW(runTask(failing()), util::Error);
}

TEST(MainThreadTest, WorkOnAQueueHandsItsResultOrErrorBackOnTheMainThread)
{
    util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
    const auto threadName = [] { return QThread::currentThread()->objectName(); };
    const auto awaiting = [&]() -> QCoro::Task<QStringList> {
        const QString worker = co_await util::runOnQueue(queue, threadName);
        QStringList seen {worker, util::isMainThread() ? QStringLiteral("main") : threadName()};
        auto failing = [] { throw util::Error(QStringLiteral("disk gone")); };
        try {
            co_await util::runOnQueue(queue, std::move(failing));
        } catch (const util::Error& error) {
            seen.append(error.message());
            seen.append(util::isMainThread() ? QStringLiteral("main") : threadName());
        }
        co_return seen;
    };

    EXPECT_EQ(runTask(awaiting()), QStringList({"com.tarnvik.desktop.test", "main", "disk gone", "main"}));
}

TEST(MainThreadTest, WorkInTheBackgroundRunsOffTheMainThreadAndHandsBackItsResult)
{
    const auto awaiting = []() -> QCoro::Task<QList<bool>> {
        auto onMain = [] { return util::isMainThread(); };
        const bool workedOnMain = co_await util::runInBackground(std::move(onMain));
        co_return QList<bool> {workedOnMain, util::isMainThread()};
    };

    EXPECT_EQ(runTask(awaiting()), (QList<bool> {false, true}));
}

// Once the application object has begun to end, nothing runs main-thread work: a task handed on then,
// from the main thread or another, neither runs elsewhere nor is let go of there (what it holds may need
// the main thread to go), and the hand-over never throws, also not from the destructor of what a task
// the application dropped held.
TEST(MainThreadTest, AfterTheApplicationHasEndedATaskIsKeptUnrunAndNothingThrows)
{
    QProcess program;
    program.start(QStringLiteral(MAIN_THREAD_AFTER_THE_END), QStringList());
    ASSERT_TRUE(program.waitForFinished(30'000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
        QStringList({"let go: queued before the end", "ended"}));
}
