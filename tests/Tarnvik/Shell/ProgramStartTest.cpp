/*
 * Runs the real program as a child process and checks how it starts: its command-line answers, its
 * one-line refusal without a usable X11 display, its start under the Null platform on an X server
 * of the test's own, and its refusal of an unknown platform name. `run` starts from the inherited
 * environment, drops DISPLAY and QT_QPA_PLATFORM so that only the test's display value can reach
 * the program, waits up to 30 s and gathers the exit status and both output streams into a
 * `Finished`. The last two tests drive `ApplicationProcess` directly, as they add variables of
 * their own or need a server to inspect.
 */
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// What one run left behind; `status` is whatever `waitForExit` returned, so it is empty when that
// call gave no status.
struct Finished {
    std::optional<int> status;
    QString standardOutput;
    QString standardError;
};

// The real program, started with `arguments` and DISPLAY set to `display` (unset when empty).
Finished run(const QStringList& arguments, const QString& display)
{
    support::ApplicationProcess application;
    QProcess& process = application.process();
    // Starting from the process's own environment keeps every other inherited variable;
    // QT_QPA_PLATFORM is dropped as well, because an offscreen platform passes by the display
    // check (see the last test) and would hide the refusals tested below.
    QProcessEnvironment environment = process.processEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    application.start(arguments);
    Finished finished;
    finished.status = application.waitForExit(30s);
    // Standard output is read only after the wait and decoded in the local 8-bit encoding;
    // standard error comes from the `ApplicationProcess`, which is told nothing special here.
    finished.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    finished.standardError = application.errorOutput();
    return finished;
}

} // namespace

// An empty display leaves DISPLAY unset, so these answers come before any display is needed; an
// unknown option ends with status 2, not 1 as a missing display does.
TEST(ProgramStartTest, HelpAndVersionAnswerAndEndWithoutADisplay)
{
    const Finished help = run({QStringLiteral("--help")}, {});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.standardOutput.startsWith(QStringLiteral("Usage: tarnvik-desktop ")))
        << help.standardOutput.toStdString();
    EXPECT_EQ(help.standardError, QString());

    const Finished version = run({QStringLiteral("--version")}, {});
    EXPECT_EQ(version.status, 0);
    // The whole of standard output must be one line: "Tarnvik Desktop", three dot-separated
    // numbers, one word in parentheses and a single newline.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tarnvik Desktop \\d+\\.\\d+\\.\\d+ \\(\\w+\\)\\n$"))
                    .match(version.standardOutput)
                    .hasMatch())
        << version.standardOutput.toStdString();

    const Finished unknown = run({QStringLiteral("--frobnicate")}, {});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(
        unknown.standardError.startsWith(QStringLiteral("tarnvik-desktop: unknown option '--frobnicate'")));
}

TEST(ProgramStartTest, WithoutAnX11DisplayOneLineSaysWhatToSetAndTheProgramFails)
{
    struct Case {
        QString display;
        QString mentions;
    };
    // One case has no DISPLAY at all; the other names display :987, for which the test starts no
    // server, so opening it fails.
    const Case cases[] = {
        {{}, "DISPLAY is not set"},
        {":987", "cannot open DISPLAY=:987"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.display.toStdString());

        const Finished finished = run({}, testCase.display);

        EXPECT_EQ(finished.status, 1);
        // Exactly one newline: the whole complaint is one line, and the `qt.qpa` check below makes
        // sure no Qt platform-plugin message is added to it.
        EXPECT_EQ(finished.standardError.count(u'\n'), 1) << finished.standardError.toStdString();
        EXPECT_TRUE(
            finished.standardError.startsWith(QStringLiteral("tarnvik-desktop: needs an X11 display")));
        EXPECT_TRUE(finished.standardError.contains(testCase.mentions))
            << finished.standardError.toStdString();
        EXPECT_FALSE(finished.standardError.contains(QStringLiteral("qt.qpa")))
            << finished.standardError.toStdString();
        EXPECT_EQ(finished.standardOutput, QString());
    }
}

// Under the Null platform the program reaches no device, keyring or notification server, and still
// starts and offers its menu: on an X server of the test's own, without a tray host, as a popup.
TEST(ProgramStartTest, UnderTheNullPlatformTheProgramStartsAndOffersItsMenu)
{
    support::ProgramXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    support::ApplicationProcess application(server.display());
    QProcessEnvironment environment = application.process().processEnvironment();
    environment.insert(QStringLiteral("TARNVIK_PLATFORM"), QStringLiteral("null"));
    // TARNVIK_PLATFORM=null is added on top of the inherited environment, which already carries
    // the private server's display.
    application.process().setProcessEnvironment(environment);

    application.start({});

    ASSERT_TRUE(support::waitFor([&] { return !server.popupWindows().isEmpty(); }))
        << "no menu appeared; the program's state: " << application.process().state()
        << ", exit code: " << application.process().exitCode();
    const QRect menu = server.popupWindows().first();
    // At least 48 pixels (3 × 16) tall.
    EXPECT_GE(menu.height(), 3 * 16);
    QImage screen;
    // The screenshot is retaken until the menu's rectangle holds more than two distinct colours,
    // so a menu mapped but not yet painted does not pass.
    EXPECT_TRUE(support::waitFor([&] {
        screen = server.screenshot();
        return !screen.isNull() && support::distinctColours(screen.copy(menu)) > 2;
    })) << "the menu draws nothing";
    // Saved next to the test executable whatever the outcome, for a look at what the menu drew.
    screen.save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("null-platform-menu.png")));
    // Offering the menu must not end the program.
    EXPECT_EQ(application.process().state(), QProcess::Running);
}

TEST(ProgramStartTest, APlatformNameThatNamesNoneIsRefusedInOneLine)
{
    support::ApplicationProcess application;
    QProcess& process = application.process();
    QProcessEnvironment environment = process.processEnvironment();
    // "wayland" is not one of the two names the refusal lists, "linux" and "null"; the whole
    // standard error and status 2 are checked, not just a prefix.
    environment.insert(QStringLiteral("TARNVIK_PLATFORM"), QStringLiteral("wayland"));
    // No X server is needed to be refused: the display check is passed by.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);

    application.start({});

    EXPECT_EQ(application.waitForExit(30s), 2);
    EXPECT_EQ(application.errorOutput(),
        QStringLiteral("tarnvik-desktop: TARNVIK_PLATFORM=wayland names no platform; it can be \"linux\" or "
                       "\"null\"\n"));
}
