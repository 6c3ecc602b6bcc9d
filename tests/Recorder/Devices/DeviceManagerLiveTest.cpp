/*
 * Runs DeviceManager against a private sound server set up for each test. It checks the microphone
 * list and the chosen microphone as sources are loaded, unloaded and made default, and as the
 * server stops and starts. Each change is followed with waitUntil, because the manager's lists
 * change only after the server has reported it. ids reduces a device list to its ids, in the
 * manager's order.
 */
#include "Recorder/Devices/DeviceManager.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using recorder::DeviceManager;
using recorder::MediaDevice;
using tarnvik::testing::PrivateSoundServer;
using tarnvik::testing::waitUntil;

namespace {

QStringList ids(const QList<platform::CaptureDevice>& devices)
{
    QStringList list;
    for (const platform::CaptureDevice& device : devices)
        list.append(device.id);
    return list;
}

} // namespace

TEST(DeviceManagerLiveTest, FollowsAMicrophonePluggedInAndPulledOut)
{
    PrivateSoundServer server;
    DeviceManager manager;
    // The manager's list is empty until the server has been heard from.
    ASSERT_TRUE(waitUntil([&] { return !manager.microphones().isEmpty(); }));
    ASSERT_EQ(ids(manager.microphones()), QStringList {PrivateSoundServer::microphone})
        << "monitors of outputs are no microphones";
    // No device is named, so the manager picks one; the assert shows it is the server's own
    // microphone.
    manager.setMicrophone({.kind = MediaDevice::Kind::microphone, .isAuthorized = true, .isOn = true});
    ASSERT_EQ(manager.microphone().device->id, PrivateSoundServer::microphone);

    // The log capture starts here, so only the plugging and pulling below is compared at the end.
    tarnvik::testing::ScopedLogCapture log;
    const QString headset = QStringLiteral("HeadsetMicrophone");
    // The returned module id is what unload-module needs later.
    const QString module = server.loadModule(QStringLiteral("module-sine-source"),
        QStringLiteral("source_name=%1 source_properties=device.description=Headset").arg(headset));
    ASSERT_TRUE(waitUntil([&] { return manager.microphones().size() == 2; }));
    EXPECT_EQ(ids(manager.microphones()), QStringList({PrivateSoundServer::microphone, headset}));
    EXPECT_EQ(manager.microphone().device->id, PrivateSoundServer::microphone) << "the choice stays";

    // The chosen microphone goes: the other one takes its place, still on.
    manager.updateMicrophone(manager.microphones().at(1));
    server.pactl({QStringLiteral("unload-module"), module});
    ASSERT_TRUE(waitUntil([&] { return manager.microphones().size() == 1; }));
    EXPECT_EQ(manager.microphone().device->id, PrivateSoundServer::microphone);
    EXPECT_TRUE(manager.microphone().isOn);

    EXPECT_EQ(log.texts(),
        QStringList({"[DeviceManager] Device was connected: [Headset][HeadsetMicrophone]",
            "[DeviceManager] Device was disconnected: [Headset][HeadsetMicrophone]",
            "[DeviceManager] active microphone went away! [Headset][HeadsetMicrophone]"}));
}

TEST(DeviceManagerLiveTest, ANewDefaultMicrophoneMovesToTheFront)
{
    PrivateSoundServer server;
    server.loadModule(QStringLiteral("module-sine-source"), QStringLiteral("source_name=Second"));
    DeviceManager manager;
    ASSERT_TRUE(waitUntil([&] { return manager.microphones().size() == 2; }));
    ASSERT_EQ(
        ids(manager.microphones()), QStringList({PrivateSoundServer::microphone, QStringLiteral("Second")}));

    // Making "Second" the server's default moves it to the front of the list.
    server.pactl({QStringLiteral("set-default-source"), QStringLiteral("Second")});
    EXPECT_TRUE(waitUntil([&] { return ids(manager.microphones()).value(0) == QStringLiteral("Second"); }));
}

TEST(DeviceManagerLiveTest, TheChosenMicrophoneComesBackWithTheSoundServer)
{
    PrivateSoundServer server;
    DeviceManager manager;
    ASSERT_TRUE(waitUntil([&] { return !manager.microphones().isEmpty(); }));
    manager.setMicrophone({.kind = MediaDevice::Kind::microphone, .isAuthorized = true, .isOn = true});
    ASSERT_EQ(manager.microphone().device->id, PrivateSoundServer::microphone);

    // While the server is away there is no microphone to record.
    server.stopServer();
    ASSERT_TRUE(waitUntil([&] { return manager.microphones().isEmpty(); }));
    // With the list empty, the choice has no device and is off.
    EXPECT_FALSE(manager.microphone().device);
    EXPECT_FALSE(manager.microphone().isOn);

    server.startServer();
    // Once the server is back, the same microphone is chosen again and switched on again.
    ASSERT_TRUE(waitUntil([&] { return !manager.microphones().isEmpty(); }));
    EXPECT_EQ(ids(manager.microphones()), QStringList {PrivateSoundServer::microphone});
    ASSERT_TRUE(manager.microphone().device);
    EXPECT_EQ(manager.microphone().device->id, PrivateSoundServer::microphone);
    EXPECT_TRUE(manager.microphone().isOn);

    // The manager follows the new server.
    server.loadModule(QStringLiteral("module-sine-source"), QStringLiteral("source_name=Second"));
    EXPECT_TRUE(waitUntil([&] { return manager.microphones().size() == 2; }));
}
