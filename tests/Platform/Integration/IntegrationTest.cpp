/*
 * Tests how platform::makeIntegration and integrationFromEnvironment pick a platform set and what
 * each set builds. For "linux" and "null", a table of Facility entries checks each layer by
 * dynamic_cast: it must be the real class or the Null class. The environment variable chooses the
 * set; it is unset or empty for linux, and any other unknown name raises an unknownSet error. In
 * the null set, each use of a facility must throw an exception whose message names that facility.
 * desktopOf builds desktop services from one shared scheduler and temporary folder for every call.
 */
#include "Platform/Integration/Integration.h"

#include "Platform/Audio/NullSoundServer.h"
#include "Platform/Audio/SoundServer.h"
#include "Platform/Camera/CameraPreview.h"
#include "Platform/Camera/NullCameraPreview.h"
#include "Platform/Capture/CaptureDeviceProvider.h"
#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Platform/Desktop/DesktopWorkspace.h"
#include "Platform/Desktop/FreedesktopNotificationCenter.h"
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "Platform/Desktop/NullDesktopLayers.h"
#include "Platform/Desktop/TrayStatusItem.h"
#include "Platform/Desktop/XdgAutostart.h"
#include "Platform/Media/CaptureInput.h"
#include "Platform/Media/NullAudioInput.h"
#include "Platform/Pulse/MicrophoneInput.h"
#include "Platform/Pulse/PulseMicrophoneProvider.h"
#include "Platform/Pulse/PulseSoundServer.h"
#include "Platform/Screen/NullDisplayList.h"
#include "Platform/Screen/NullScreenInput.h"
#include "Platform/Secrets/NullSecretStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "Platform/WindowSystem/NullWindowSystem.h"
#include "Platform/X11/X11DisplayList.h"
#include "Platform/X11/X11ScreenInput.h"
#include "Platform/X11/X11WindowSystem.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using platform::Integration;
namespace support = tarnvik::testing;

namespace {

// Only id and name are set, which is enough to ask the integration for a microphone input.
platform::CaptureDevice someMicrophone()
{
    platform::CaptureDevice device;
    device.id = QStringLiteral("tarnvik-test-source");
    device.name = QStringLiteral("Test");
    return device;
}

// A 64 × 64 display with id 1, passed to makeScreenInput.
platform::Display someDisplay()
{
    platform::Display display;
    display.id = 1;
    display.name = QStringLiteral("screen");
    display.pixelFrame = QRect(0, 0, 64, 64);
    return display;
}

// Layer is deduced and must be polymorphic for dynamic_cast. Real and Null are given explicitly
// and name the two classes the layer may be; only the one selected by null is tested.
template <typename Real, typename Null, typename Layer>
bool madeAs(const Layer& layer, bool null)
{
    return null ? dynamic_cast<const Null*>(&layer) != nullptr : dynamic_cast<const Real*>(&layer) != nullptr;
}

// Whether the integration made a facility's layer as the set should: the Null one, or the real one.
struct Facility {
    const char* name;
    // Called with the integration under test and whether it is the null set. It answers true when
    // the layers it builds match that set.
    std::function<bool(Integration&, bool null)> madeAsExpected;
};

platform::DesktopServices desktopOf(Integration& integration)
{
    // Function-local statics are made once and shared by every call in both tests, so the
    // scheduler and folder outlive each DesktopServices returned.
    static support::ManualScheduler scheduler;
    static QTemporaryDir folder;
    // The crash report path lies inside the temporary folder.
    return integration.makeDesktopServices(
        {QStringLiteral("1"), QStringLiteral("1.0.0"), folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/true")},
        scheduler);
}

// Each lambda builds its layers anew from the integration it is given, so entries do not depend on
// one another.
const Facility facilities[] = {
    {"tray item",
        [](Integration& integration, bool) {
            // The tray item stays real in both sets: it is how a person reaches the program.
            return bool(
                dynamic_cast<platform::TrayStatusItem*>(desktopOf(integration).makeStatusItem().get()));
        }},
    {"workspace",
        [](Integration& integration, bool null) {
            // The workspace is a member of the desktop services, not a separate make call.
            return madeAs<platform::DesktopWorkspace, platform::NullWorkspace>(
                *desktopOf(integration).workspace, null);
        }},
    {"notifications",
        [](Integration& integration, bool null) {
            // Both routes to a notification center are checked: the one inside the desktop
            // services and the one from makeNotificationCenter must be of the same kind.
            return madeAs<platform::FreedesktopNotificationCenter, platform::NullNotificationCenter>(
                       *desktopOf(integration).notificationCenter, null)
                && madeAs<platform::FreedesktopNotificationCenter, platform::NullNotificationCenter>(
                    *integration.makeNotificationCenter(), null);
        }},
    {"launch at login",
        [](Integration& integration, bool null) {
            return madeAs<platform::XdgAutostart, platform::NullLaunchAtLogin>(
                *desktopOf(integration).launchAtLogin, null);
        }},
    {"single instance",
        [](Integration& integration, bool null) {
            return madeAs<platform::LocalSocketInstanceChannel, platform::NullInstanceChannel>(
                *integration.makeInstanceChannel(), null);
        }},
    {"keyring",
        [](Integration& integration, bool null) {
            return madeAs<platform::QtKeychainSecretStore, platform::NullSecretStore>(
                *integration.makeSecretStore(QStringLiteral("Tarnvik Tests")), null);
        }},
    {"window system",
        [](Integration& integration, bool null) {
            return madeAs<platform::X11WindowSystem, platform::NullWindowSystem>(
                *integration.makeWindowSystem(), null);
        }},
    {"displays",
        [](Integration& integration, bool null) {
            return madeAs<platform::X11DisplayList, platform::NullDisplayList>(
                *integration.displayList(), null);
        }},
    {"screen input",
        [](Integration& integration, bool null) {
            return madeAs<platform::X11ScreenInput, platform::NullScreenInput>(
                *integration.makeScreenInput(someDisplay()), null);
        }},
    {"sound server",
        [](Integration& integration, bool null) {
            return madeAs<platform::PulseSoundServer, platform::NullSoundServer>(
                *integration.soundServer(), null);
        }},
    {"microphones",
        [](Integration& integration, bool null) {
            return madeAs<platform::PulseMicrophoneProvider, platform::NullCaptureDeviceProvider>(
                *integration.makeMicrophoneProvider(), null);
        }},
    {"microphone input",
        [](Integration& integration, bool null) {
            return madeAs<platform::MicrophoneInput, platform::NullAudioInput>(
                *integration.makeMicrophoneInput(someMicrophone()), null);
        }},
    // The cameras come from the camera area's own chooser in the Linux set: only that they are real.
    {"cameras",
        [](Integration& integration, bool null) {
            // Comparing null with the cast result means the null set must give
            // NullCaptureDeviceProvider, while the linux set passes with any provider class other
            // than that one.
            return null
                == bool(dynamic_cast<platform::NullCaptureDeviceProvider*>(
                    integration.makeCameraProvider().get()));
        }},
    {"camera picture",
        [](Integration& integration, bool null) {
            // As for cameras: only the null set may give NullCameraPreview.
            return null
                == bool(dynamic_cast<platform::NullCameraPreview*>(integration.makeCameraPreview().get()));
        }},
};

// Runs `use` and answers the message of the exception it throws; empty when it throws none.
QString failureOf(const std::function<void()>& use)
{
    // Only exceptions derived from std::exception are caught; any other escapes and fails the
    // test.
    try {
        use();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    // A default QString is empty, which is how callers tell that nothing was thrown.
    return {};
}

} // namespace

TEST(IntegrationTest, EachSetMakesItsOwnLayers)
{
    // Both names go straight to makeIntegration; the environment is not consulted here.
    for (const QString& name : {QStringLiteral("linux"), QStringLiteral("null")}) {
        const std::unique_ptr<Integration> integration = platform::makeIntegration(name);
        EXPECT_EQ(integration->name(), name);
        // The QString is compared with a UTF-16 literal, so no conversion is made.
        const bool null = name == u"null";
        for (const Facility& facility : facilities) {
            // The trace puts set and facility, such as "null: keyring", on any failure inside the
            // loop.
            SCOPED_TRACE(name.toStdString() + ": " + facility.name);
            EXPECT_TRUE(facility.madeAsExpected(*integration, null));
        }
    }
}

TEST(IntegrationTest, TheEnvironmentNamesTheSetAndAnyOtherNameIsRefused)
{
    struct Row {
        const char* value;
        QString chosen; // empty: refused
    };
    // Unset and empty both fall back to linux. Matching is case-sensitive, since "Null" is
    // refused.
    const Row rows[] = {
        {nullptr, QStringLiteral("linux")},
        {"", QStringLiteral("linux")},
        {"linux", QStringLiteral("linux")},
        {"null", QStringLiteral("null")},
        {"Null", {}},
        {"wayland", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "unset");
        // qputenv and qunsetenv change the process environment, which integrationFromEnvironment
        // then reads.
        if (row.value)
            qputenv(platform::integrationVariable, row.value);
        else
            qunsetenv(platform::integrationVariable);
        // Rows with an empty chosen name are the ones expected to throw.
        if (!row.chosen.isEmpty()) {
            EXPECT_EQ(platform::integrationFromEnvironment()->name(), row.chosen);
            continue;
        }
        try {
            platform::integrationFromEnvironment();
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const platform::IntegrationError& error) {
            EXPECT_EQ(error.kind(), platform::IntegrationErrorKind::unknownSet);
            // The value is quoted as given. For "Null" the message reads TARNVIK_PLATFORM=Null
            // names no platform; it can be "linux" or "null".
            EXPECT_EQ(error.message(),
                QStringLiteral("TARNVIK_PLATFORM=%1 names no platform; it can be \"linux\" or \"null\"")
                    .arg(QString::fromLatin1(row.value)));
        }
    }
    // Leaves the variable unset so later tests in the same process see the default set.
    qunsetenv(platform::integrationVariable);
}

TEST(IntegrationTest, TheNullSetRecordsStoresAndShowsNothingAndSaysWhy)
{
    // The desktop services are built once and shared by the two uses that need them.
    const std::unique_ptr<Integration> integration = platform::makeIntegration(QStringLiteral("null"));
    const platform::DesktopServices desktop = desktopOf(*integration);
    struct Use {
        const char* what;
        std::function<void()> use;
        const char* facility;
    };
    // Each entry pairs a label, the call that must fail, and the facility its message names.
    // Several calls can share a facility; listing displays and capturing the screen both name
    // "screen capture".
    const Use uses[] = {
        {"listing displays", [&] { integration->displayList()->displays(); }, "screen capture"},
        {"capturing the screen", [&] { integration->makeScreenInput(someDisplay())->start(nullptr); },
            "screen capture"},
        {"recording a microphone",
            [&] { integration->makeMicrophoneInput(someMicrophone())->start(nullptr); }, "microphones"},
        {"asking the sound server", [&] { integration->soundServer()->serverInfo(); }, "sound server"},
        {"finding the default microphone", [&] { integration->defaultMicrophone(); }, "sound server"},
        {"listing microphones",
            [&] { support::runTask(integration->makeMicrophoneProvider()->listDevices()); }, "microphones"},
        {"listing cameras", [&] { support::runTask(integration->makeCameraProvider()->listDevices()); },
            "cameras"},
        {"keeping a secret",
            [&] {
                // Calls that return a task go through runTask; the expected message relies on the
                // task's failure surfacing as a thrown exception there.
                support::runTask(integration->makeSecretStore(QStringLiteral("Tarnvik Tests"))
                                     ->write(QStringLiteral("key"), "secret"));
            },
            "keyring"},
        {"showing a notification",
            [&] {
                support::runTask(
                    desktop.notificationCenter->add({QStringLiteral("id"), QStringLiteral("t"), {}, {}}));
            },
            "notifications"},
        {"claiming the single instance", [&] { integration->makeInstanceChannel()->claim({}); },
            "single-instance lock"},
        {"launching at login", [&] { desktop.launchAtLogin->enable(); }, "launch at login"},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what);
        // Only the facility changes. For the keyring the message is "unavailable: the null
        // platform (TARNVIK_PLATFORM=null) has no keyring".
        EXPECT_EQ(failureOf(use.use),
            QStringLiteral("unavailable: the null platform (TARNVIK_PLATFORM=null) has no %1")
                .arg(QString::fromLatin1(use.facility)));
    }
}
