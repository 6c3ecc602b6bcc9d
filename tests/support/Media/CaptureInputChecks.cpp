#include "tests/support/Media/CaptureInputChecks.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tarnvik::testing {

namespace {

// A sink that keeps the input's thread in receive() until it is let go, as a busy sink does.
class HeldSink final : public platform::SampleSink {
public:
    void receive(const platform::SampleBuffer&) override
    {
        std::unique_lock lock(m_mutex);
        ++m_received;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_letGo; });
    }
    void receiveDrop(const platform::SampleBuffer&) override { }
    void inputDidFail(const platform::CaptureInput&, const QString& reason) override
    {
        ADD_FAILURE() << "the input failed: " << reason.toStdString();
    }

    // True once the input's thread is held in receive(); false after ten seconds.
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_received > 0; });
    }
    void letGo()
    {
        const std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }
    int received() const
    {
        const std::lock_guard lock(m_mutex);
        return m_received;
    }

private:
    mutable std::mutex m_mutex; // guards the members below
    std::condition_variable m_changed;
    int m_received = 0;
    bool m_letGo = false;
};

// Whether a thread of this process sleeps in the kernel (it waits for a lock, a thread, a device).
bool isSleeping(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "tid (name) state ...": the name may hold blanks and parentheses, the state follows the last ')'.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "S";
}

} // namespace

bool waitForSamples(const SampleCollector& sink, std::size_t count)
{
    return QTest::qWaitFor([&] { return sink.sampleCount() >= count; }, 10'000);
}

void expectNothingAfterItsStopAndAStartAgain(platform::CaptureInput& input, std::size_t enough)
{
    auto sink = std::make_shared<SampleCollector>();
    input.start(sink);
    ASSERT_TRUE(waitForSamples(*sink, enough));

    input.stop();
    const std::size_t delivered = sink->sampleCount();
    EXPECT_FALSE(QTest::qWaitFor([&] { return sink->sampleCount() > delivered; }, 200));

    auto next = std::make_shared<SampleCollector>();
    input.start(next);
    EXPECT_TRUE(waitForSamples(*next, enough));
    EXPECT_EQ(sink->sampleCount(), delivered) << "the new run's samples go to its own sink";
    input.stop();
}

void expectAStopWhileTheSinkIsBusyToEndTheCapture(platform::CaptureInput& input)
{
    auto sink = std::make_shared<HeldSink>();
    input.start(sink);
    ASSERT_TRUE(sink->waitUntilHeld());

    std::atomic<pid_t> stoppingThread {0};
    std::thread stopping([&] {
        stoppingThread = ::gettid();
        input.stop();
    });
    // The stop has gone as far as it can while the sink is busy, and waits.
    const bool waits =
        QTest::qWaitFor([&] { return stoppingThread != 0 && isSleeping(stoppingThread); }, 10'000);
    sink->letGo();
    stopping.join();
    ASSERT_TRUE(waits) << "the stop never waited for the busy sink";

    const int delivered = sink->received();
    EXPECT_FALSE(QTest::qWaitFor([&] { return sink->received() > delivered; }, 200));
}

void expectASecondStartRefused(platform::CaptureInput& input)
{
    input.start(std::make_shared<SampleCollector>());
    EXPECT_ANY_THROW(input.start(std::make_shared<SampleCollector>()));
    input.stop();
}

void expectALostDeviceToldOnce(
    platform::CaptureInput& input, const std::function<void()>& takeDeviceAway, std::size_t enough)
{
    auto sink = std::make_shared<SampleCollector>();
    input.start(sink);
    ASSERT_TRUE(waitForSamples(*sink, enough));

    takeDeviceAway();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink->failures().isEmpty(); }, 10'000));
    EXPECT_FALSE(sink->failures().front().isEmpty()) << "the failure says why";
    const std::size_t delivered = sink->sampleCount();
    EXPECT_FALSE(
        QTest::qWaitFor([&] { return sink->sampleCount() > delivered || sink->failures().size() > 1; }, 200));
    input.stop();
    EXPECT_EQ(sink->failures().size(), 1);
}

} // namespace tarnvik::testing
