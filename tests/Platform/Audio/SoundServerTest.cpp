/*
 * Tests the sound-server client returned by platform::soundServer() against a PrivateSoundServer
 * that the fixture starts, and once with no server at all. The tests read the defaults and the
 * devices, load a null-sink module and unload it again, and check that refusals carry the server's
 * reason under kind operationFailed. An unreachable server gives kind unavailable, and every call
 * reports it with the same message.
 */
#include "Platform/Audio/SoundServer.h"

#include "Platform/Audio/NullSoundServer.h"
#include "Platform/Audio/SoundServerError.h"
#include "tests/support/Audio/NoSoundServer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using platform::SoundServerError;
using platform::SoundServerErrorKind;
using tarnvik::testing::PrivateSoundServer;

namespace {

class SoundServerTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the private server is constructed before
    // soundServer() is called for m_soundServer.
    PrivateSoundServer m_server;
    std::shared_ptr<platform::SoundServer> m_soundServer = platform::soundServer();
};

// Runs call and returns the SoundServerError it throws; other exception types pass through. If
// nothing is thrown it records a failure and returns an unavailable error with an empty message,
// so callers can still inspect it.
template <typename Call>
SoundServerError failureOf(Call call)
{
    try {
        call();
    } catch (const SoundServerError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return SoundServerError(SoundServerErrorKind::unavailable, {});
}

} // namespace

TEST_F(SoundServerTest, TellsItsDefaultsAndFindsDevicesByName)
{
    const platform::SoundServerInfo info = m_soundServer->serverInfo();
    EXPECT_EQ(info.defaultSinkName, PrivateSoundServer::speakers);
    EXPECT_EQ(info.defaultSourceName, PrivateSoundServer::microphone);
    EXPECT_FALSE(info.serverName.isEmpty());

    const std::optional<platform::SinkInfo> speakers = m_soundServer->findSink(PrivateSoundServer::speakers);
    ASSERT_TRUE(speakers);
    EXPECT_EQ(speakers->sampleRate, 48000u);
    // A sink's monitor source is named after the sink with ".monitor" appended; that name is then
    // looked up as a source below.
    EXPECT_EQ(speakers->monitorSourceName, PrivateSoundServer::speakers + QStringLiteral(".monitor"));

    const std::optional<platform::SourceInfo> monitor =
        m_soundServer->findSource(speakers->monitorSourceName);
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isMonitor);
    const std::optional<platform::SourceInfo> microphone =
        m_soundServer->findSource(PrivateSoundServer::microphone);
    ASSERT_TRUE(microphone);
    EXPECT_FALSE(microphone->isMonitor);

    EXPECT_FALSE(m_soundServer->findSink(QStringLiteral("NoSuchOutput")));
    EXPECT_FALSE(m_soundServer->findSource(QStringLiteral("NoSuchInput")));
}

TEST_F(SoundServerTest, LoadsAndUnloadsModules)
{
    // The arguments ask for a sink named Extra at 24000 Hz with one channel. The checks below read
    // those values back, including that the sink names this module as its owner.
    const uint32_t module = m_soundServer->loadModule(
        QStringLiteral("module-null-sink"), QStringLiteral("sink_name=Extra rate=24000 channels=1"));
    const std::optional<platform::SinkInfo> extra = m_soundServer->findSink(QStringLiteral("Extra"));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->sampleRate, 24000u);
    EXPECT_EQ(extra->channelCount, 1);
    EXPECT_EQ(extra->ownerModule, module);
    const QList<platform::ModuleInfo> modules = m_soundServer->modules();
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [&](const platform::ModuleInfo& each) {
        return each.index == module && each.name == "module-null-sink";
    }));

    m_soundServer->setDefaultSink(QStringLiteral("Extra"));
    // The check is made on the private server itself, not through the client, so the change must
    // have reached the server.
    EXPECT_EQ(m_server.defaultSink(), QStringLiteral("Extra"));

    // Unloading the owning module must also remove the sink it created.
    m_soundServer->unloadModule(module);
    EXPECT_FALSE(m_soundServer->findSink(QStringLiteral("Extra")));
}

TEST_F(SoundServerTest, RefusalsCarryTheServersReason)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        QString message;
    };
    // Each expected message is only the prefix the client adds, and the rest is the server's own
    // reason. The loop therefore checks that the message starts with the prefix and is strictly
    // longer than it.
    const Case cases[] = {
        {"a module that does not exist",
            [&] { m_soundServer->loadModule(QStringLiteral("module-no-such-thing"), QString()); },
            QStringLiteral("loading module-no-such-thing: ")},
        {"an output that does not exist",
            [&] { m_soundServer->setDefaultSink(QStringLiteral("NoSuchOutput")); },
            QStringLiteral("making NoSuchOutput the default output: ")},
        {"a module index that does not exist", [&] { m_soundServer->unloadModule(9999); },
            QStringLiteral("unloading module #9999: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundServerError error = failureOf(c.call);
        EXPECT_EQ(error.kind(), SoundServerErrorKind::operationFailed);
        EXPECT_TRUE(error.message().startsWith(c.message)) << error.message().toStdString();
        EXPECT_GT(error.message().size(), c.message.size());
    }
}

TEST(SoundServerUnreachableTest, WithoutAServerEveryCallSaysItIsUnavailableAndWhy)
{
    // The client is created while the NoSoundServer guard is in scope; the guard has ended before
    // any call below is made.
    const std::shared_ptr<platform::SoundServer> server = [] {
        const tarnvik::testing::NoSoundServer nowhere;
        return platform::soundServer();
    }();

    const SoundServerError error = failureOf([&] { server->serverInfo(); });
    EXPECT_EQ(error.kind(), SoundServerErrorKind::unavailable);
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("unavailable: connecting to the sound server: ")))
        << error.message().toStdString();
    // A second, different call must fail with exactly the same message, so every call reports the
    // connection failure in the same way.
    EXPECT_EQ(failureOf([&] { server->loadModule(QStringLiteral("module-null-sink"), QString()); }).message(),
        error.message());
}
