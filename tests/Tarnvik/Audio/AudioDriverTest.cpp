/*
 * Tests the static AudioDriver calls that add and remove a loopback null sink named TarnvikDevice
 * on a private sound server. Activating twice still leaves one sink and one module. Deactivating
 * removes only a module the driver loaded itself and leaves a same-named sink made by others in
 * place. install reports whether a sound server is reachable, and without one every call logs the
 * failed plugin-id lookup. The server's state is read back through pactl.
 */
#include "Tarnvik/Audio/AudioDriver.h"

#include "tests/support/Audio/NoSoundServer.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using app::AudioDriver;
using app::DeviceActivation;
using tarnvik::testing::NoSoundServer;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::ScopedLogCapture;

namespace {

// Runs "pactl list short sinks" and takes the second tab-separated field of each line, which is
// the sink's name.
QStringList sinks(const PrivateSoundServer& server)
{
    QStringList names;
    for (const QString& line :
        server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
            .split(u'\n', Qt::SkipEmptyParts))
        names.append(line.section(u'\t', 1, 1));
    return names;
}

// This is a plain case-sensitive substring filter over the log lines.
QStringList linesContaining(const QStringList& lines, const QString& text)
{
    return lines.filter(text);
}

} // namespace

TEST(AudioDriverTest, MakesTheLoopbackDeviceOnceAndRemovesIt)
{
    PrivateSoundServer server;
    ScopedLogCapture log;

    AudioDriver::setActive(DeviceActivation::active);
    // A second activation is a no-op on the server, but it still logs success, as the three
    // expected lines show.
    AudioDriver::setActive(DeviceActivation::active);
    EXPECT_EQ(sinks(server).count(QStringLiteral("TarnvikDevice")), 1);
    ASSERT_EQ(server.loadedModules().size(), 1) << server.loadedModules().join(u'\n').toStdString();
    // The loaded module's arguments begin with the sink name and a rate of 24000.
    EXPECT_TRUE(server.loadedModules().first().startsWith(
        QStringLiteral("module-null-sink sink_name=TarnvikDevice rate=24000")));

    AudioDriver::setActive(DeviceActivation::inactive);
    EXPECT_FALSE(sinks(server).contains(QStringLiteral("TarnvikDevice")));
    EXPECT_TRUE(server.loadedModules().isEmpty());
    EXPECT_EQ(linesContaining(log.texts(), QStringLiteral("Succesfully")),
        QStringList({"[AudioDriver] Succesfully changed driver activation: true",
            "[AudioDriver] Succesfully changed driver activation: true",
            "[AudioDriver] Succesfully changed driver activation: false"}));
}

TEST(AudioDriverTest, UsesADeviceOfThatNameMadeByOthersAndLeavesItAlone)
{
    PrivateSoundServer server;
    // A sink of the same name is loaded here, outside the driver.
    server.loadModule(QStringLiteral("module-null-sink"), QStringLiteral("sink_name=TarnvikDevice"));

    AudioDriver::setActive(DeviceActivation::active);
    // The driver reuses that sink and loads nothing of its own.
    EXPECT_EQ(server.loadedModules().size(), 1);
    AudioDriver::setActive(DeviceActivation::inactive);
    // Deactivation leaves a sink the driver did not make.
    EXPECT_TRUE(sinks(server).contains(QStringLiteral("TarnvikDevice")));
}

TEST(AudioDriverTest, InstallSaysWhetherTheSoundServerCanHostTheDevice)
{
    PrivateSoundServer server;
    {
        ScopedLogCapture log;
        // With a reachable server install succeeds, logs that the driver is already installed and
        // loads no module.
        EXPECT_TRUE(AudioDriver::install());
        EXPECT_EQ(log.texts().last(), QStringLiteral("[AudioDriver] Driver already installed"));
        EXPECT_TRUE(server.loadedModules().isEmpty()) << "installing makes no device";
    }
    // The sound server is unreachable from here to the end of the test.
    NoSoundServer nowhere;
    ScopedLogCapture log;
    EXPECT_FALSE(AudioDriver::install());
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(
        log.texts().first().startsWith(QStringLiteral("[AudioEngine] *** Error: Unable to get driver plugin "
                                                      "id: unavailable: connecting to the sound server: ")))
        << log.texts().first().toStdString();
}

TEST(AudioDriverTest, WithoutASoundServerSwitchingOnlyLogsTheLookup)
{
    NoSoundServer nowhere;
    ScopedLogCapture log;
    // Even deactivation first looks up the plugin id, so it logs exactly one error line.
    AudioDriver::setActive(DeviceActivation::inactive);
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(
        QStringLiteral("[AudioEngine] *** Error: Unable to get driver plugin id: ")));
}
