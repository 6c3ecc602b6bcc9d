/*
 * Runs one enable/disable contract against the desktop autostart entry writer and a test fake,
 * then checks the entry file that XdgAutostart writes. Each parameter's factory builds a fresh
 * LaunchAtLoginUnderTest, so no state carries over between runs; the XdgAutostart factory roots
 * its folder in a temporary directory the struct keeps alive. The XdgAutostart tests cover the
 * text of the written entry, entries the desktop disabled, and an autostart folder that cannot be
 * created.
 */
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/XdgAutostart.h"
#include "tests/support/FakeLaunchAtLogin.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
namespace support = tarnvik::testing;

namespace {

// One implementation of the layer, with what it needs kept alive beside it.
struct LaunchAtLoginUnderTest {
    // Owns the temporary directory holding the autostart folder and is null for implementations
    // that touch no files; being declared first, it is destroyed after launchAtLogin.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<platform::LaunchAtLogin> launchAtLogin;
};

struct Implementation {
    const char* name;
    std::function<LaunchAtLoginUnderTest()> make;
};

const Implementation implementations[] = {
    {"XdgAutostart",
        [] {
            // The autostart subfolder does not exist yet in a new temporary directory, so enable
            // must create it.
            auto folder = std::make_unique<QTemporaryDir>();
            auto autostart =
                std::make_unique<platform::XdgAutostart>(folder->filePath(QStringLiteral("autostart")),
                    QStringLiteral("/opt/tarnvik/tarnvik-desktop"));
            return LaunchAtLoginUnderTest {std::move(folder), std::move(autostart)};
        }},
    {"FakeLaunchAtLogin",
        [] {
            return LaunchAtLoginUnderTest {nullptr, std::make_unique<support::FakeLaunchAtLogin>()};
        }},
};

// Parameterised on Implementation; the naming function at instantiation uses each name, so results
// are reported per implementation.
class LaunchAtLoginConformance : public ::testing::TestWithParam<Implementation> { };

} // namespace

TEST_P(LaunchAtLoginConformance, EnablingAndDisablingAreSeenAtOnceAndRepeatable)
{
    LaunchAtLoginUnderTest subject = GetParam().make();
    platform::LaunchAtLogin& launchAtLogin = *subject.launchAtLogin;

    // A fresh subject starts disabled and disabling it changes nothing; enabling twice must leave
    // it enabled, and one disable undoes both.
    EXPECT_FALSE(launchAtLogin.isEnabled());
    launchAtLogin.disable();
    EXPECT_FALSE(launchAtLogin.isEnabled());
    launchAtLogin.enable();
    launchAtLogin.enable();
    EXPECT_TRUE(launchAtLogin.isEnabled());
    launchAtLogin.disable();
    EXPECT_FALSE(launchAtLogin.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Implementations, LaunchAtLoginConformance, ::testing::ValuesIn(implementations),
    [](const ::testing::TestParamInfo<Implementation>& info) { return std::string(info.param.name); });

TEST(XdgAutostartTest, TheEntryStartsTheProgramWithItsPathQuoted)
{
    QTemporaryDir folder;
    // The path holds spaces, double quotes and a percent sign, each of which the Exec line must
    // handle.
    platform::XdgAutostart autostart(
        folder.path(), QStringLiteral("/home/user/My \"Apps\"/100%/tarnvik-desktop"));

    autostart.enable();

    QFile entry(autostart.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
    // Expected Exec value: the whole path in double quotes, each inner quote preceded by a
    // backslash and % doubled to %%, with spaces left as they are; the doubled backslashes here
    // are C++ string escapes.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\nExec=\"/home/user/My \\\"Apps\\\"/100%%/tarnvik-desktop\"\n")))
        << text.toStdString();
    // The entry's file name is fixed and does not depend on the program path.
    EXPECT_EQ(autostart.entryPath(), folder.filePath(QStringLiteral("com.tarnvik.desktop.desktop")));
}

TEST(XdgAutostartTest, AnEntryTheDesktopHidOrSwitchedOffCountsAsDisabled)
{
    // Each pass writes a complete entry by hand with one disabling key, in a fresh folder so the
    // passes share no file.
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        SCOPED_TRACE(line);
        QTemporaryDir folder;
        platform::XdgAutostart autostart(folder.path(), QStringLiteral("/usr/bin/tarnvik-desktop"));
        QFile entry(autostart.entryPath());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/tarnvik-desktop\n");
        entry.write(line);
        entry.write("\n");
        entry.close();

        // isEnabled reads the entry's keys rather than only checking that the file exists.
        EXPECT_FALSE(autostart.isEnabled());
    }
}

TEST(XdgAutostartTest, AFolderThatCannotBeMadeIsAReadableError)
{
    QTemporaryDir folder;
    // A plain file where a folder is needed means no path beneath it can be created.
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::XdgAutostart autostart(
        blocker.fileName() + QStringLiteral("/autostart"), QStringLiteral("/usr/bin/x"));

    try {
        autostart.enable();
        // Reached only if enable returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const platform::DesktopError& error) {
        EXPECT_EQ(error.kind(), platform::DesktopErrorKind::autostartFailed);
        // The message names the blocking path component, so a user can find it.
        EXPECT_TRUE(error.message().contains(QStringLiteral("not-a-folder"))) << error.what();
    }
    // A failed enable leaves nothing that counts as enabled.
    EXPECT_FALSE(autostart.isEnabled());
}
