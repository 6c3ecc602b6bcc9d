/*
 * Tests DeviceMediaAccess::checkAccess. It builds a device manager through the given factory,
 * waits up to a timeout for its device lists, and reports camera, microphone and screen capture
 * access. A camera counts only when a listed device's node opens for this user, and a microphone
 * when one is listed. Screen capture needs DISPLAY. The fakes let each test plug in devices, late
 * if wanted, while the last test uses the machine's own manager with a private sound server.
 */
#include "Tarnvik/Shell/DeviceMediaAccess.h"

#include "Recorder/Devices/DeviceManager.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::MediaAccessStatus;
using platform::CaptureDevice;

namespace {

// Long enough for a list that comes late, short enough for the lists that stay empty.
constexpr std::chrono::milliseconds listingTimeout(500);

// A device manager over devices the test plugs in; the fakes live as long as the manager.
struct FakeDevices {
    std::shared_ptr<support::FakeCaptureDeviceProvider> cameras =
        std::make_shared<support::FakeCaptureDeviceProvider>();
    std::shared_ptr<support::FakeCaptureDeviceProvider> microphones =
        std::make_shared<support::FakeCaptureDeviceProvider>();

    app::DeviceMediaAccess access()
    {
        // Every call builds an access over a fresh DeviceManager on the same two providers. The
        // lambda captures this, so the FakeDevices must outlive the access.
        return app::DeviceMediaAccess(
            [this] { return std::make_unique<recorder::DeviceManager>(cameras, microphones); },
            listingTimeout);
    }
};

const CaptureDevice microphone {QStringLiteral("alsa_input.usb-mic"), QStringLiteral("USB Microphone")};

} // namespace

TEST(DeviceMediaAccessTest, ACameraCountsWhenItsDeviceNodeOpensForThisUser)
{
    // An ordinary file created here is the node that opens; video9 is never created, so it does
    // not open.
    QTemporaryDir folder;
    const QString openable = folder.filePath(QStringLiteral("video0"));
    QFile node(openable);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    struct Case {
        const char* name;
        QList<CaptureDevice> cameras;
        bool camera;
    };
    const Case cases[] = {
        {"a node that opens", {{openable, QStringLiteral("Camera")}}, true},
        {"a node that is gone, then one that opens",
            {{folder.filePath(QStringLiteral("video9")), QStringLiteral("Gone")},
                {openable, QStringLiteral("Camera")}},
            true},
        {"only a node that is gone", {{folder.filePath(QStringLiteral("video9")), QStringLiteral("Gone")}},
            false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        FakeDevices devices;
        for (const CaptureDevice& camera : row.cameras)
            devices.cameras->plugIn(camera);
        devices.microphones->plugIn(microphone);

        const MediaAccessStatus status = support::runTask(devices.access().checkAccess());

        EXPECT_EQ(
            status, (MediaAccessStatus {.camera = row.camera, .microphone = true, .screenCapture = true}));
    }
}

TEST(DeviceMediaAccessTest, DeviceListsThatComeLateAreWaitedForAndNoDevicesAtAllMeansNoAccess)
{
    FakeDevices late;
    // The microphone is plugged in 100 ms after the check starts, within the 500 ms listing
    // timeout, so it is still found.
    QTimer::singleShot(100, late.microphones.get(), [&] { late.microphones->plugIn(microphone); });
    app::DeviceMediaAccess lateAccess = late.access();
    EXPECT_TRUE(support::runTask(lateAccess.checkAccess()).microphone);

    // With nothing plugged in, the check waits out the timeout and reports neither a camera nor a
    // microphone.
    FakeDevices none;
    app::DeviceMediaAccess noAccess = none.access();
    const MediaAccessStatus status = support::runTask(noAccess.checkAccess());
    EXPECT_FALSE(status.camera);
    EXPECT_FALSE(status.microphone);
}

TEST(DeviceMediaAccessTest, WithoutADisplayThereIsNoScreenToCapture)
{
    FakeDevices devices;
    devices.microphones->plugIn(microphone);
    const QByteArray display = qgetenv("DISPLAY");
    // DISPLAY is unset only while the access is made and checked, then restored, so other tests
    // keep their display.
    qunsetenv("DISPLAY");
    app::DeviceMediaAccess access = devices.access();
    const MediaAccessStatus status = support::runTask(access.checkAccess());
    qputenv("DISPLAY", display);

    EXPECT_FALSE(status.screenCapture);
}

TEST(DeviceMediaAccessTest, TheMachinesOwnDeviceManagerHearsTheSoundServersMicrophone)
{
    support::PrivateSoundServer sound;
    app::DeviceMediaAccess access({}, listingTimeout);

    const MediaAccessStatus status = support::runTask(access.checkAccess());

    EXPECT_TRUE(status.microphone);
    EXPECT_TRUE(status.screenCapture);
}
