// A sound server that stops answering (here: stopped with SIGSTOP) holds up nothing on the main thread:
// questions about microphones fail with the reason after the answer timeout while the event loop turns.
#include "Platform/Pulse/PulseMicrophoneProvider.h"
#include "Recorder/Devices/DeviceManager.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using platform::PulseConnection;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::runTask;
using tarnvik::testing::waitUntil;

namespace {

// The longest time the main event loop went without turning while this lived, less the time the main
// thread was ready to run but waited for a processor (Linux counts it per thread), so that a busy machine
// does not make the loop look held up.
class LoopWatch {
public:
    LoopWatch()
    {
        m_sinceTick.start();
        m_queuedAtTick = timeQueued();
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const std::chrono::nanoseconds queued = timeQueued();
            const auto gap = std::chrono::milliseconds(m_sinceTick.restart());
            const auto held =
                gap - std::chrono::duration_cast<std::chrono::milliseconds>(queued - m_queuedAtTick);
            m_queuedAtTick = queued;
            m_longest = std::max(m_longest, held);
        });
        m_ticker.start(5);
    }

    std::chrono::milliseconds longestStall() const { return m_longest; }

private:
    // The second figure of the thread's scheduler statistics: nanoseconds spent waiting on a run queue.
    static std::chrono::nanoseconds timeQueued()
    {
        QFile statistics(QStringLiteral("/proc/thread-self/schedstat"));
        if (!statistics.open(QIODevice::ReadOnly))
            return {};
        return std::chrono::nanoseconds(statistics.readAll().split(' ').value(1).toLongLong());
    }

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    std::chrono::nanoseconds m_queuedAtTick {0};
    std::chrono::milliseconds m_longest {0};
};

} // namespace

TEST(UnresponsiveSoundServerTest, ListingMicrophonesFailsInTimeWhileTheMainLoopTurns)
{
    PrivateSoundServer server;
    auto provider = std::make_shared<platform::PulseMicrophoneProvider>();
    ASSERT_FALSE(runTask(provider->listDevices()).devices.isEmpty());

    server.freeze();
    const LoopWatch watch;
    QElapsedTimer waited;
    waited.start();
    try {
        runTask(provider->listDevices(), PulseConnection::answerTimeout + 10s);
        ADD_FAILURE() << "a server that does not answer listed its microphones";
    } catch (const platform::SoundServerError& error) {
        EXPECT_EQ(error.kind(), platform::SoundServerErrorKind::notResponding) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("did not answer"))) << error.what();
    }
    EXPECT_LE(std::chrono::milliseconds(waited.elapsed()), PulseConnection::answerTimeout + 1s);
    EXPECT_LT(watch.longestStall(), 100ms);

    server.thaw();
    EXPECT_FALSE(runTask(provider->listDevices()).devices.isEmpty());
}

TEST(UnresponsiveSoundServerTest, ADeviceManagerMadeMeanwhileWaitsForNothingAndFindsTheServerWhenItAnswers)
{
    PrivateSoundServer server;
    server.freeze();
    tarnvik::testing::ScopedLogCapture log;
    const LoopWatch watch;
    QElapsedTimer made;
    made.start();
    recorder::DeviceManager manager;
    EXPECT_LT(made.elapsed(), 100);
    EXPECT_TRUE(waitUntil([&] { return !log.texts().filter(QStringLiteral("did not answer")).isEmpty(); },
        PulseConnection::answerTimeout + 1s))
        << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(manager.microphones().isEmpty());
    EXPECT_LT(watch.longestStall(), 100ms);

    server.thaw();
    EXPECT_TRUE(waitUntil([&] { return !manager.microphones().isEmpty(); }, 10s));
}
