/*
 * Drives DeviceManager with FakeCaptureDeviceProvider lists and checks what it publishes, logs,
 * orders and allows. Each EmissionCase row builds a manager on its own camera and microphone
 * fakes. prepare runs before anything is recorded; then recordPublications and a log capture are
 * set up, so only act's effects are compared, in order, with published and logged. describe turns
 * each MediaDevice or list into text, so a row's expectations read as the sequence of emitted
 * values, repeats included. The plain tests below check the starting state, list ordering, failing
 * listings and when a flip is allowed.
 */
#include "Recorder/Devices/DeviceManager.h"

#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using platform::CaptureDevice;
using platform::CaptureDeviceType;
using recorder::DeviceManager;
using recorder::MediaDevice;
using tarnvik::testing::FakeCaptureDeviceProvider;
using util::DevicePosition;

namespace {

// Position and type are what the manager orders by and flips between in the tests below.
const CaptureDevice front {"cam-front", "Front Camera", DevicePosition::front, CaptureDeviceType::builtIn};
const CaptureDevice back {"cam-back", "Back Camera", DevicePosition::back, CaptureDeviceType::builtIn};
const CaptureDevice usb {"cam-usb", "USB Camera", DevicePosition::unspecified, CaptureDeviceType::external};
const CaptureDevice frontUsb {
    "cam-front-usb", "Front USB Camera", DevicePosition::front, CaptureDeviceType::external};
const CaptureDevice internalMicrophone {
    "mic-internal", "Internal Microphone", DevicePosition::unspecified, CaptureDeviceType::builtIn};
const CaptureDevice usbMicrophone {
    "mic-usb", "USB Microphone", DevicePosition::unspecified, CaptureDeviceType::external};

// Authorized but off and with no device; the rows' prepare steps start from this.
const MediaDevice authorizedCamera {.kind = MediaDevice::Kind::camera, .isAuthorized = true};
const MediaDevice authorizedCameraOn {.kind = MediaDevice::Kind::camera, .isAuthorized = true, .isOn = true};
const MediaDevice authorizedMicrophoneOn {
    .kind = MediaDevice::Kind::microphone, .isAuthorized = true, .isOn = true};

QString describe(const QString& label, const MediaDevice& value)
{
    // "authorized " appears only when authorized, "on " or "off " always, then the device name or
    // "-" when there is none.
    return label + QStringLiteral(": ") + (value.isAuthorized ? QStringLiteral("authorized ") : QString())
        + (value.isOn ? QStringLiteral("on ") : QStringLiteral("off "))
        + (value.device ? value.device->name : QStringLiteral("-"));
}

QString describe(const QString& label, const QList<CaptureDevice>& devices)
{
    QStringList names;
    for (const CaptureDevice& device : devices)
        names.append(device.name);
    return label + QStringLiteral(": ")
        + (names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", ")));
}

// Every value the manager publishes, in order, as text.
void recordPublications(DeviceManager& manager, QStringList& events)
{
    // The manager is the context object, so each connection goes with it. events is captured by
    // reference and filled in emission order.
    QObject::connect(&manager, &DeviceManager::cameraChanged, &manager,
        [&](const MediaDevice& value) { events.append(describe(QStringLiteral("camera"), value)); });
    QObject::connect(
        &manager, &DeviceManager::camerasChanged, &manager, [&](const QList<CaptureDevice>& value) {
            events.append(describe(QStringLiteral("cameras"), value));
        });
    QObject::connect(&manager, &DeviceManager::microphoneChanged, &manager,
        [&](const MediaDevice& value) { events.append(describe(QStringLiteral("microphone"), value)); });
    QObject::connect(
        &manager, &DeviceManager::microphonesChanged, &manager, [&](const QList<CaptureDevice>& value) {
            events.append(describe(QStringLiteral("microphones"), value));
        });
}

// References to the fakes, so a row's act can plug in, pull out or change the default on the
// providers the manager listens to.
struct Devices {
    FakeCaptureDeviceProvider& cameras;
    FakeCaptureDeviceProvider& microphones;
};

struct EmissionCase {
    const char* name;
    QList<CaptureDevice> cameras;
    QList<CaptureDevice> microphones;
    // Runs before publications and logs are recorded, so its own emissions are not part of
    // published.
    std::function<void(DeviceManager&)> prepare;
    std::function<void(DeviceManager&, Devices)> act;
    QStringList published;
    QStringList logged;
};

// gtest uses this to show a failing row by its name.
void PrintTo(const EmissionCase& row, std::ostream* out)
{
    *out << row.name;
}

const auto nothing = [](DeviceManager&) {};

// In the first row, toggling emits three values: on with no device, on with Front Camera, then the
// same value again. Every assignment is published, even one that changes nothing.
const EmissionCase emissionCases[] = {
    {"ToggleWithTwoCamerasPicksTheFirst", {front, back}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCamera); },
        [](DeviceManager& m, Devices) { m.toggleCamera(); },
        {"camera: authorized on -", "camera: authorized on Front Camera",
            "camera: authorized on Front Camera"},
        {}},
    {"ToggleWithoutCamerasSwitchesOffAgain", {}, {}, [](DeviceManager& m) { m.setCamera(authorizedCamera); },
        [](DeviceManager& m, Devices) { m.toggleCamera(); },
        {"camera: authorized on -", "camera: authorized off -"}, {}},
    {"ChosenCameraPulledOutIsReplaced", {front, back}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager&, Devices d) { d.cameras.pullOut("cam-front"); },
        {"cameras: Back Camera", "camera: authorized on Back Camera"},
        {"[DeviceManager] Device was disconnected: [Front Camera][cam-front]",
            "[DeviceManager] active camera went away! [Front Camera][cam-front]"}},
    {"LastCameraPulledOutLeavesNoneAndOff", {front}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager&, Devices d) { d.cameras.pullOut("cam-front"); },
        {"cameras: -", "camera: authorized on -", "camera: authorized off -"},
        {"[DeviceManager] Device was disconnected: [Front Camera][cam-front]",
            "[DeviceManager] active camera went away! [Front Camera][cam-front]"}},
    {"CameraPluggedInTakesItsPlaceAndTheChoiceStays", {back}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager&, Devices d) { d.cameras.plugIn(front); }, {"cameras: Front Camera, Back Camera"},
        {"[DeviceManager] Device was connected: [Front Camera][cam-front]"}},
    {"MicrophonePluggedInRefreshesBothLists", {front}, {internalMicrophone}, nothing,
        [](DeviceManager&, Devices d) { d.microphones.plugIn(usbMicrophone); },
        {"microphones: Internal Microphone, USB Microphone"},
        {"[DeviceManager] Device was connected: [USB Microphone][mic-usb]"}},
    {"EventThatChangesNoListPublishesNothing", {front}, {internalMicrophone}, nothing,
        [](DeviceManager&, Devices d) { emit d.cameras.deviceConnected(front); }, {},
        {"[DeviceManager] Device was connected: [Front Camera][cam-front]"}},
    {"OnBeforeAuthorizedKeepsNoDeviceUntilAuthorized", {front}, {}, nothing,
        [](DeviceManager& m, Devices) {
            // Switched on before authorization: the camera stays without a device. Granting
            // authorization then picks the first camera and publishes it twice.
            m.setCamera({.kind = MediaDevice::Kind::camera, .isOn = true});
            MediaDevice camera = m.camera();
            camera.isAuthorized = true;
            m.setCamera(camera);
        },
        {"camera: on -", "camera: authorized on -", "camera: authorized on Front Camera",
            "camera: authorized on Front Camera"},
        {}},
    {"UpdateWithNoDeviceLeavesNoneAndOff", {front}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager& m, Devices) { m.updateCamera(std::nullopt); },
        {"camera: authorized on -", "camera: authorized off -", "camera: authorized off -"}, {}},
    {"UpdateWithAListedDeviceLeavesItOn", {front, back}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCamera); },
        [](DeviceManager& m, Devices) { m.updateCamera(back); },
        {"camera: authorized off Back Camera", "camera: authorized on Back Camera",
            "camera: authorized on Back Camera"},
        {}},
    {"UpdateWithAnUnlistedDeviceTakesTheFirstListed", {front}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCamera); },
        [](DeviceManager& m, Devices) { m.updateCamera(usb); },
        {"camera: authorized off USB Camera", "camera: authorized on USB Camera",
            "camera: authorized on Front Camera", "camera: authorized on Front Camera"},
        {"[DeviceManager] active camera went away! [USB Camera][cam-usb]"}},
    {"FlipSwapsFrontAndBack", {front, back}, {}, [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager& m, Devices) { m.flipCamera(); }, {"camera: authorized on Back Camera"}, {}},
    {"FlipNeedsAFrontAndABackCamera", {back, usb}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager& m, Devices) { m.flipCamera(); }, {}, {}},
    {"FlipNeedsExactlyTwoCameras", {front, back, usb}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager& m, Devices) { m.flipCamera(); }, {}, {}},
    {"ToggleMicrophonePicksTheFirst", {}, {internalMicrophone, usbMicrophone},
        [](DeviceManager& m) {
            // Authorized but off. The toggle then goes through "on -" before the first listed
            // microphone is chosen.
            m.setMicrophone({.kind = MediaDevice::Kind::microphone, .isAuthorized = true});
        },
        [](DeviceManager& m, Devices) { m.toggleMicrophone(); },
        {"microphone: authorized on -", "microphone: authorized on Internal Microphone",
            "microphone: authorized on Internal Microphone"},
        {}},
    {"ChosenMicrophonePulledOutIsReplaced", {}, {internalMicrophone, usbMicrophone},
        [](DeviceManager& m) { m.updateMicrophone(usbMicrophone); },
        [](DeviceManager&, Devices d) { d.microphones.pullOut("mic-usb"); },
        {"microphones: Internal Microphone", "microphone: on Internal Microphone"},
        {"[DeviceManager] Device was disconnected: [USB Microphone][mic-usb]",
            "[DeviceManager] active microphone went away! [USB Microphone][mic-usb]"}},
    {"MicrophoneListedAgainAfterItsListEmptiedIsChosenAgain", {}, {usbMicrophone},
        [](DeviceManager& m) { m.setMicrophone(authorizedMicrophoneOn); },
        [](DeviceManager&, Devices d) {
            // Pulling out the only microphone empties the list and turns the choice off. Plugging
            // it back in chooses it and turns it on again.
            d.microphones.pullOut("mic-usb");
            d.microphones.plugIn(usbMicrophone);
        },
        {"microphones: -", "microphone: authorized on -", "microphone: authorized off -",
            "microphones: USB Microphone", "microphone: authorized on USB Microphone",
            "microphone: authorized on USB Microphone"},
        {"[DeviceManager] Device was disconnected: [USB Microphone][mic-usb]",
            "[DeviceManager] active microphone went away! [USB Microphone][mic-usb]",
            "[DeviceManager] Device was connected: [USB Microphone][mic-usb]"}},
    {"ChoiceChangedWhileItsDeviceWasAwayIsLeftAsTheOwnerMadeIt", {}, {usbMicrophone},
        [](DeviceManager& m) { m.setMicrophone(authorizedMicrophoneOn); },
        [](DeviceManager& m, Devices d) {
            d.microphones.pullOut("mic-usb");
            // Toggling while the device is away goes on and straight off again with nothing to
            // pick. That change stands, so plugging the device back in publishes only the list.
            m.toggleMicrophone();
            d.microphones.plugIn(usbMicrophone);
        },
        {"microphones: -", "microphone: authorized on -", "microphone: authorized off -",
            "microphone: authorized on -", "microphone: authorized off -", "microphones: USB Microphone"},
        {"[DeviceManager] Device was disconnected: [USB Microphone][mic-usb]",
            "[DeviceManager] active microphone went away! [USB Microphone][mic-usb]",
            "[DeviceManager] Device was connected: [USB Microphone][mic-usb]"}},
    {"AnUnchangedValueIsPublishedAgain", {front}, {},
        [](DeviceManager& m) { m.setCamera(authorizedCameraOn); },
        [](DeviceManager& m, Devices) {
            // Both values are set to themselves, and each is still published once.
            m.setCamera(m.camera());
            m.setCameras(m.cameras());
        },
        {"camera: authorized on Front Camera", "cameras: Front Camera"}, {}},
    {"ANewDefaultDeviceMovesToTheFront", {}, {internalMicrophone, usbMicrophone}, nothing,
        [](DeviceManager&, Devices d) { d.microphones.setDefaultDevice(usbMicrophone); },
        {"microphones: USB Microphone, Internal Microphone"}, {}},
};

// Parameterised over emissionCases.
class DeviceManagerEmissionTest : public ::testing::TestWithParam<EmissionCase> { };

TEST_P(DeviceManagerEmissionTest, PublishesEveryAssignmentInOrder)
{
    const EmissionCase& row = GetParam();
    // Shared so that both the manager and the Devices handed to act reach the same fakes.
    auto cameras = std::make_shared<FakeCaptureDeviceProvider>(row.cameras);
    auto microphones = std::make_shared<FakeCaptureDeviceProvider>(row.microphones);
    DeviceManager manager(cameras, microphones);
    row.prepare(manager);
    QStringList published;
    recordPublications(manager, published);
    // The capture starts after prepare, so only act's log lines are compared.
    tarnvik::testing::ScopedLogCapture log;

    row.act(manager, {*cameras, *microphones});

    EXPECT_EQ(published, row.published);
    EXPECT_EQ(log.texts(), row.logged);
}

// Tests take the row's name. gtest accepts only letters, digits and underscores in such names,
// which the row names keep to.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceManagerEmissionTest, ::testing::ValuesIn(emissionCases),
    [](const ::testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(DeviceManagerTest, WithoutDevicesStartsWithEmptyListsAndBothChoicesOff)
{
    // Two empty fakes; the kinds must still be set even with no device.
    DeviceManager manager(
        std::make_shared<FakeCaptureDeviceProvider>(), std::make_shared<FakeCaptureDeviceProvider>());

    EXPECT_TRUE(manager.cameras().isEmpty());
    EXPECT_TRUE(manager.microphones().isEmpty());
    for (const MediaDevice& choice : {manager.camera(), manager.microphone()}) {
        EXPECT_FALSE(choice.hasDevice());
        EXPECT_FALSE(choice.isOn);
        EXPECT_FALSE(choice.isAuthorized);
    }
    EXPECT_EQ(manager.camera().kind, MediaDevice::Kind::camera);
    EXPECT_EQ(manager.microphone().kind, MediaDevice::Kind::microphone);
}

TEST(DeviceManagerTest, ListsTheDefaultFirstThenBuiltInBeforeExternalThenFrontBeforeBack)
{
    struct Case {
        const char* name;
        QList<CaptureDevice> cameras;
        std::optional<CaptureDevice> defaultCamera;
        QList<CaptureDevice> microphones;
        std::optional<CaptureDevice> defaultMicrophone;
        QList<CaptureDevice> expectedCameras;
        QList<CaptureDevice> expectedMicrophones;
    };
    const CaptureDevice otherBack {
        "cam-back-2", "Second Back Camera", DevicePosition::back, CaptureDeviceType::builtIn};
    // In the first case the built-in cameras come first: front, then back before otherBack in the
    // platform's order. The externals follow: frontUsb (front) before usb (unspecified).
    // Microphones follow the same built-in-first rule.
    const Case cases[] = {
        {"by type, then position, keeping the platform's order", {usb, back, frontUsb, otherBack, front},
            std::nullopt, {usbMicrophone, internalMicrophone}, std::nullopt,
            {front, back, otherBack, frontUsb, usb}, {internalMicrophone, usbMicrophone}},
        {"the system default first, even when external", {usb, back, front}, usb,
            {internalMicrophone, usbMicrophone}, usbMicrophone, {usb, front, back},
            {usbMicrophone, internalMicrophone}},
        {"a default that is not listed changes nothing", {back, front}, frontUsb, {internalMicrophone},
            usbMicrophone, {front, back}, {internalMicrophone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceManager manager(std::make_shared<FakeCaptureDeviceProvider>(c.cameras, c.defaultCamera),
            std::make_shared<FakeCaptureDeviceProvider>(c.microphones, c.defaultMicrophone));
        EXPECT_EQ(manager.cameras(), c.expectedCameras);
        EXPECT_EQ(manager.microphones(), c.expectedMicrophones);
    }
}

TEST(DeviceManagerTest, APlatformThatCannotListOffersNothingAndSaysWhyUntilItListsAgain)
{
    tarnvik::testing::ScopedLogCapture log;
    const auto microphones = std::make_shared<FakeCaptureDeviceProvider>();
    // Every listing from this fake fails with the given reason until it is cleared.
    microphones->failListings(QStringLiteral("no sound server"));
    DeviceManager manager(
        std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no camera support")),
        microphones);
    QList<MediaDevice::Kind> told;
    QObject::connect(&manager, &DeviceManager::unavailableTextChanged, &manager,
        [&](MediaDevice::Kind kind) { told.append(kind); });

    EXPECT_TRUE(manager.cameras().isEmpty());
    EXPECT_TRUE(manager.microphones().isEmpty());
    EXPECT_EQ(manager.unavailableText(MediaDevice::Kind::camera),
        "Tarnvik can't list your cameras: unavailable: no camera support");
    EXPECT_EQ(manager.unavailableText(MediaDevice::Kind::microphone),
        "Tarnvik can't list your microphones: unavailable: no sound server");
    EXPECT_EQ(log.texts(),
        (QStringList {"[DeviceManager] *** Error: unavailable: no camera support",
            "[DeviceManager] *** Error: unavailable: no sound server"}));

    // The failure is cleared first, so the plug-in that follows lists successfully and clears the
    // microphone's text.
    microphones->failListings(std::nullopt);
    microphones->plugIn(usbMicrophone);

    EXPECT_EQ(manager.microphones(), QList {usbMicrophone});
    EXPECT_TRUE(manager.unavailableText(MediaDevice::Kind::microphone).isEmpty());
    EXPECT_FALSE(manager.unavailableText(MediaDevice::Kind::camera).isEmpty());
    // One change signal, for the microphone only; the camera's text never changed.
    EXPECT_EQ(told, QList {MediaDevice::Kind::microphone}) << "only the listing that went well again";
}

TEST(DeviceManagerTest, CanFlipOnlyBetweenAFrontAndABackCamera)
{
    struct Case {
        const char* name;
        QList<CaptureDevice> cameras;
        bool canFlip;
    };
    // Only a list of exactly two, one at the front and one at the back, allows a flip. The list's
    // order does not matter, as "front and back" shows.
    const Case cases[] = {
        {"front and back", {back, front}, true},
        {"one camera", {front}, false},
        {"back and unspecified", {back, usb}, false},
        {"two at the front", {front, frontUsb}, false},
        {"three cameras", {front, back, usb}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceManager manager(std::make_shared<FakeCaptureDeviceProvider>(c.cameras),
            std::make_shared<FakeCaptureDeviceProvider>());
        EXPECT_EQ(manager.canFlipCamera(), c.canFlip);
    }
}
