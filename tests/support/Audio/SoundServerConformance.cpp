/*
 * Tests every sound server made by a SoundServerFactory for the same promises: its defaults and
 * device lookups, loading and unloading modules along with the devices they make, and refusals. A
 * refused request throws a SoundServerError of kind operationFailed, whose message names the
 * request and then carries the server's reason. SetUp makes a fresh server for each test, and
 * TearDown releases the server before the environment it depends on.
 */
#include "tests/support/Audio/SoundServerConformance.h"

#include "Platform/Audio/SoundServerError.h"
#include "tests/support/QtPrinters.h"

namespace tarnvik::testing {

using platform::SoundServerError;
using platform::SoundServerErrorKind;

// Used as INSTANTIATE_TEST_SUITE_P's name generator, so each factory's name must be unique,
// non-empty, and made only of letters, digits and underscores.
std::string soundServerName(const ::testing::TestParamInfo<SoundServerFactory>& info)
{
    return info.param.name;
}

namespace {

// These must match the device names every factory's server is set up with.
const QString speakers = QStringLiteral("FakeSpeakers");
const QString microphone = QStringLiteral("FakeMicrophone");

} // namespace

TEST_P(SoundServerConformance, TellsItsDefaultsAndFindsDevicesByName)
{
    const platform::SoundServerInfo info = server().serverInfo();
    EXPECT_EQ(info.defaultSinkName, speakers);
    EXPECT_EQ(info.defaultSourceName, microphone);
    EXPECT_FALSE(info.serverName.isEmpty());

    const std::optional<platform::SinkInfo> output = server().findSink(speakers);
    // The ASSERTs stop the test where a missing device would make the next lines dereference an
    // empty optional.
    ASSERT_TRUE(output);
    EXPECT_EQ(output->sampleRate, 48000u);
    // The monitor of an output is named after it with ".monitor" added.
    EXPECT_EQ(output->monitorSourceName, speakers + QStringLiteral(".monitor"));

    const std::optional<platform::SourceInfo> monitor = server().findSource(output->monitorSourceName);
    ASSERT_TRUE(monitor);
    EXPECT_TRUE(monitor->isMonitor);
    const std::optional<platform::SourceInfo> input = server().findSource(microphone);
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->isMonitor);
    const QList<platform::SourceInfo> sources = server().sources();
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
        [](const platform::SourceInfo& source) { return source.name == microphone; }));

    // An unknown name gives an empty optional, not an error.
    EXPECT_FALSE(server().findSink(QStringLiteral("NoSuchOutput")));
    EXPECT_FALSE(server().findSource(QStringLiteral("NoSuchInput")));
}

TEST_P(SoundServerConformance, LoadsAndUnloadsModulesWithTheirDevices)
{
    // The extra output is made mono at 24 kHz, so that both values differ from FakeSpeakers'.
    const uint32_t module = server().loadModule(
        QStringLiteral("module-null-sink"), QStringLiteral("sink_name=Extra rate=24000 channels=1"));
    const std::optional<platform::SinkInfo> extra = server().findSink(QStringLiteral("Extra"));
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->sampleRate, 24000u);
    EXPECT_EQ(extra->channelCount, 1);
    // The device records the index of the module that made it, the same index loadModule returned.
    EXPECT_EQ(extra->ownerModule, module);
    const QList<platform::ModuleInfo> modules = server().modules();
    EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [&](const platform::ModuleInfo& each) {
        return each.index == module && each.name == "module-null-sink";
    }));
    const uint32_t loopback = server().loadModule(
        QStringLiteral("module-loopback"), QStringLiteral("source=Extra.monitor sink=FakeSpeakers"));

    server().setDefaultSink(QStringLiteral("Extra"));
    EXPECT_EQ(server().serverInfo().defaultSinkName, QStringLiteral("Extra"));
    server().restartSink(QStringLiteral("Extra"));
    EXPECT_TRUE(server().findSink(QStringLiteral("Extra"))) << "a restarted output stays";

    // The loopback is unloaded before the module whose monitor it reads from.
    server().unloadModule(loopback);
    server().unloadModule(module);
    EXPECT_FALSE(server().findSink(QStringLiteral("Extra")));
    EXPECT_FALSE(server().findSource(QStringLiteral("Extra.monitor")));
    // Once Extra is gone, the default output has to name some other device.
    EXPECT_NE(server().serverInfo().defaultSinkName, QStringLiteral("Extra"));
}

TEST_P(SoundServerConformance, RefusalsNameTheRequestAndCarryTheServersReason)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        QString message;
    };
    // Each call must be refused. failureOf returns an unavailable error when nothing was thrown,
    // so the kind check fails too.
    const Case cases[] = {
        {"a module that does not exist",
            [&] { server().loadModule(QStringLiteral("module-no-such-thing"), QString()); },
            QStringLiteral("loading module-no-such-thing: ")},
        {"a loopback between devices that do not exist",
            [&] {
                // The loopback module exists; what gets it refused is its arguments.
                server().loadModule(QStringLiteral("module-loopback"),
                    QStringLiteral("source=NoSuchInput sink=NoSuchOutput"));
            },
            QStringLiteral("loading module-loopback: ")},
        {"an output that does not exist", [&] { server().setDefaultSink(QStringLiteral("NoSuchOutput")); },
            QStringLiteral("making NoSuchOutput the default output: ")},
        {"restarting an output that does not exist",
            [&] { server().restartSink(QStringLiteral("NoSuchOutput")); },
            QStringLiteral("restarting the output NoSuchOutput: ")},
        {"a module index that does not exist", [&] { server().unloadModule(9999); },
            QStringLiteral("unloading module #9999: ")},
    };
    for (const Case& c : cases) {
        // Names the case in any failure inside this pass of the loop.
        SCOPED_TRACE(c.name);
        const SoundServerError error = failureOf(c.call);
        EXPECT_EQ(error.kind(), SoundServerErrorKind::operationFailed);
        EXPECT_TRUE(error.message().startsWith(c.message)) << error.message().toStdString();
        // Longer than the prefix means the server's reason follows the ": ".
        EXPECT_GT(error.message().size(), c.message.size());
    }
}

} // namespace tarnvik::testing
