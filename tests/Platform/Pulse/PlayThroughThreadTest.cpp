// The play-through's two real-time threads (the input's, which stores into the ring buffer, and the
// output's, which reads it and sets the playback rate) and the thread that starts and stops it, built with
// ThreadSanitizer, which fails the run on any data race between them. The engine plays a tone through,
// catches up after a stalled output, and is stopped and started again, as a recording uses it.
//
// It uses the test environment's sound server, with two outputs of its own, and starts no process: a
// program under ThreadSanitizer must not fork once it has threads.
#include "Platform/Pulse/CAPlayThrough.h"
#include "Platform/Pulse/PulseSoundServer.h"
#include "tests/support/Audio/AudioProbes.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <pulse/introspect.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using namespace tarnvik::testing;

namespace {

// An output made of nothing, named for this run, for as long as it lives.
class ScratchOutput {
public:
    ScratchOutput(platform::PulseSoundServer& server, const QString& role, int rate)
        : m_server(server), m_name(role + QUuid::createUuid().toString(QUuid::Id128).left(8)),
          m_module(server.loadModule(QStringLiteral("module-null-sink"),
              QStringLiteral("sink_name=%1 rate=%2").arg(m_name).arg(rate)))
    {
    }
    ~ScratchOutput() { m_server.unloadModule(m_module); }

    const QString& name() const { return m_name; }
    QString monitor() const { return m_name + QStringLiteral(".monitor"); }

    // Suspended, it stalls as a device that stops does.
    void suspend(bool suspended)
    {
        const platform::PulseConnection& connection = *m_server.connection();
        const auto lock = connection.lock();
        const QByteArray sink = m_name.toUtf8();
        connection.request(
            lock,
            [&](auto answered, void* answer) {
                return pa_context_suspend_sink_by_name(
                    connection.context(), sink.constData(), suspended ? 1 : 0, answered, answer);
            },
            QStringLiteral("suspending ") + m_name);
    }

private:
    platform::PulseSoundServer& m_server;
    QString m_name;
    uint32_t m_module;
};

} // namespace

TEST(PlayThroughThreadTest, PlaysThroughWithoutARaceBetweenItsThreads)
{
    platform::PulseSoundServer server(
        std::make_shared<platform::PulseConnection>(QStringLiteral("test sound server")));
    ScratchOutput loopback(server, QStringLiteral("ThreadTestLoopback"), 24000);
    ScratchOutput speakersOutput(server, QStringLiteral("ThreadTestSpeakers"), 48000);
    // Something low-latency on each output keeps it in real time.
    TonePlayer keepAlive(speakersOutput.name(), 1000.0, 0.0f);
    TonePlayer tone(loopback.name(), 1000.0, 0.5f);
    SourceRecorder speakers(speakersOutput.monitor());
    platform::CAPlayThrough engine(loopback.monitor(), speakersOutput.name(), [] {});

    engine.start();
    server.restartSink(loopback.name());
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));

    // The output stalls for longer than the ring holds, while the input goes on.
    SourceRecorder input(loopback.monitor());
    speakersOutput.suspend(true);
    EXPECT_FALSE(input.record(500ms, 0ms).empty());
    speakersOutput.suspend(false);
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));

    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    engine.start();
    EXPECT_TRUE(carriesTone(speakers, 1000, 0.5));
}
