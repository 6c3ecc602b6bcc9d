// A sound server that stops answering (here: stopped with SIGSTOP) holds up nothing on the main thread:
// questions about microphones fail with the reason after the answer timeout while the event loop turns.
#include "Platform/Audio/PulseMicrophoneProvider.h"
#include "Recorder/Devices/DeviceManager.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using platform::PulseConnection;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::runTask;
using tarnvik::testing::waitUntil;

namespace {

// The longest time the main event loop went without turning while this lived.
class LoopWatch {
public:
    LoopWatch()
    {
        m_sinceTick.start();
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, std::chrono::milliseconds(m_sinceTick.restart()));
        });
        m_ticker.start(5);
    }

    std::chrono::milliseconds longestStall() const { return m_longest; }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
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
    EXPECT_TRUE(waitUntil(
        [&] { return !log.texts().filter(QStringLiteral("did not answer")).isEmpty(); },
        PulseConnection::answerTimeout + 1s))
        << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(manager.microphones().isEmpty());
    EXPECT_LT(watch.longestStall(), 100ms);

    server.thaw();
    EXPECT_TRUE(waitUntil([&] { return !manager.microphones().isEmpty(); }, 10s));
}
