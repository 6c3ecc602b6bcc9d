/*
 * Checks how the desktop code starts a browser through xdg-open: failures become DesktopError
 * values with a readable reason, the address and its state value never reach the program's
 * standard error, and a launch that outlasts its patience counts as success. The fixture saves
 * PATH, then sets it to a temporary folder, and each test writes a shell script named xdg-open
 * there to act out one outcome. launch captures standard error around launchBrowserQuietly and
 * returns both what was printed and any error. Further tests go through DesktopWorkspace::open and
 * WebAuthenticationSession to show the same handling is reached from those callers.
 */
#include "Platform/Desktop/QuietBrowserLaunch.h"

#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/DesktopWorkspace.h"
#include "Platform/Desktop/WebAuthenticationSession.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <signal.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// Its state value is the marker the tests search standard error and messages for; it must never
// appear there.
const QUrl pageWithState(
    QStringLiteral("https://tarnvik.com/oauth/channels?client_id=abc&state=s3cr3t-state"));

// An xdg-open of the test's own, first on PATH while the fixture lives.
class QuietBrowserLaunchTest : public ::testing::Test {
protected:
    // PATH holds only the temporary folder while the fixture lives, so no system xdg-open can be
    // found; the destructor restores the saved value.
    QuietBrowserLaunchTest() : m_path(qgetenv("PATH")) { qputenv("PATH", m_folder.path().toLocal8Bit()); }
    ~QuietBrowserLaunchTest() override { qputenv("PATH", m_path); }

    void installXdgOpen(const QByteArray& body)
    {
        QFile script(m_folder.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script gets a shell shebang and is made owner-executable, as a file without execute
        // permission cannot be run from PATH.
        script.write("#!/bin/sh\n" + body + '\n');
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // What launching printed on the program's own standard error, and the failure, if any.
    std::pair<std::string, std::optional<platform::DesktopError>> launch(std::chrono::milliseconds patience)
    {
        std::optional<platform::DesktopError> failure;
        ::testing::internal::CaptureStderr();
        try {
            // Blocks until the launch task ends; only DesktopError is caught, so any other
            // exception fails the test.
            support::runTask(platform::launchBrowserQuietly(pageWithState, patience));
        } catch (const platform::DesktopError& error) {
            failure = error;
        }
        // Capture ends here on both paths, so a thrown error cannot leave standard error captured.
        return {::testing::internal::GetCapturedStderr(), failure};
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

} // namespace

TEST_F(QuietBrowserLaunchTest, WhenXdgOpenFindsNoBrowserTheReasonIsInWordsAndTheAddressStaysOffStandardError)
{
    struct Case {
        QByteArray script;
        QString reason;
    };
    // Each case pairs a script with the full expected message: the first two quote xdg-open's own
    // output back with the query values replaced by a redacted marker, whether the script printed
    // to standard error or standard output; a bare exit gives its status, and a killed script is
    // reported as ending abnormally.
    const Case cases[] = {
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
            "no web browser is set up to open web pages (xdg-open found none) (xdg-open said: xdg-open: no "
            "method available for opening "
            "'https://tarnvik.com/oauth/channels?client_id=%3Credacted%3E&state=%3Credacted%3E')"},
        {"echo \"cannot open $1\"; exit 4",
            "the web browser could not open the page (xdg-open failed) (xdg-open said: cannot open "
            "https://tarnvik.com/oauth/channels?client_id=%3Credacted%3E&state=%3Credacted%3E)"},
        {"exit 1", "xdg-open failed with status 1"},
        {"kill -KILL $$", "xdg-open ended abnormally while starting a web browser"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.script.toStdString());
        installXdgOpen(testCase.script);

        // Ten seconds is ample for each script to exit, so every outcome is a reported exit rather
        // than a browser still running.
        const auto [printed, failure] = launch(10s);

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), platform::DesktopErrorKind::openFailed);
        EXPECT_EQ(failure->message(), testCase.reason);
        // Checked for every case, including those where xdg-open prints the full address itself.
        EXPECT_EQ(printed.find("s3cr3t-state"), std::string::npos) << printed;
    }
}

// Any URL the program opens goes the same quiet way: a video's link carries what its address carries.
TEST_F(QuietBrowserLaunchTest, OpeningAnyUrlKeepsXdgOpensOutputOffStandardErrorAndSaysWhatFailed)
{
    installXdgOpen("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
    // DesktopWorkspace::open reaches the same quiet launch, so the same rules hold for any URL.
    platform::DesktopWorkspace workspace;

    ::testing::internal::CaptureStderr();
    std::optional<platform::DesktopError> failure;
    try {
        support::runTask(workspace.open(pageWithState));
    } catch (const platform::DesktopError& error) {
        failure = error;
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(failure) << "the failure was not reported";
    // The message keeps the address's shape, with the state value replaced by the redacted marker.
    EXPECT_TRUE(failure->message().contains(QStringLiteral("state=%3Credacted%3E"))) << failure->what();
    EXPECT_FALSE(failure->message().contains(QStringLiteral("s3cr3t-state")));
    EXPECT_EQ(printed.find("s3cr3t-state"), std::string::npos) << printed;
}

TEST_F(QuietBrowserLaunchTest, XdgOpenGetsTheWholeAddressAndItsSuccessEndsTheLaunch)
{
    // The script writes its first argument to a file; printf '%s' adds no newline and interprets
    // no escapes, so the file holds exactly what xdg-open received.
    installXdgOpen("printf '%s' \"$1\" > '" + filePath(QStringLiteral("opened")).toLocal8Bit() + "'");

    const auto [printed, failure] = launch(10s);

    EXPECT_FALSE(failure);
    QFile opened(filePath(QStringLiteral("opened")));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    // The full address, query included, arrives unredacted: redaction applies only to what is
    // reported.
    EXPECT_EQ(QUrl::fromEncoded(opened.readAll()), pageWithState);
}

TEST_F(QuietBrowserLaunchTest, AnXdgOpenHeldByTheBrowserItStartedCountsAsOpenedAndIsReapedWhenItEnds)
{
    const QString pidFile = filePath(QStringLiteral("pid"));
    // exec keeps the same pid, so the saved pid belongs to the sleeping process that plays a
    // browser holding xdg-open open.
    installXdgOpen("echo $$ > '" + pidFile.toLocal8Bit() + "'; exec /bin/sleep 60");

    // 300 ms of patience runs out long before the 60 s sleep ends, so the launch must settle as
    // opened while the child is still running.
    const auto [printed, failure] = launch(300ms);

    EXPECT_FALSE(failure);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A pid file that does not parse gives 0 and fails the next assertion.
    const pid_t pid = pid_t(file.readAll().trimmed().toInt());
    ASSERT_GT(pid, 0);
    // The /proc entry exists only while the process runs or waits to be reaped.
    EXPECT_TRUE(QFile::exists(QStringLiteral("/proc/%1").arg(pid))) << "xdg-open was stopped";
    ::kill(pid, SIGTERM);
    // A child that is not reaped stays in /proc as a zombie.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }, 10'000));
}

TEST_F(QuietBrowserLaunchTest, WithoutXdgOpenNoBrowserCanBeStarted)
{
    // No script is installed and PATH holds only the empty folder, so xdg-open cannot be found.
    const auto [printed, failure] = launch(10s);

    ASSERT_TRUE(failure);
    EXPECT_EQ(
        failure->message(), QStringLiteral("xdg-open is not installed, so no web browser can be started"));
}

TEST_F(QuietBrowserLaunchTest, ASignInNoBrowserCanShowEndsWithTheReasonAndItsStateStaysOffStandardError)
{
    installXdgOpen("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
    platform::DesktopWorkspace workspace;
    // The outer optional records that the completion ran; the inner one holds its error text and
    // is empty on success.
    std::optional<std::optional<QString>> ended;
    platform::WebAuthenticationSession session(workspace,
        QUrl(QStringLiteral("https://tarnvik.com/oauth/channels?client_id=abc")), QStringLiteral("tarnvik"),
        [&](std::optional<QUrl>, std::optional<QString> error) { ended = error; });

    ::testing::internal::CaptureStderr();
    session.start();
    // qWaitFor runs the event loop while the session launches the browser and reports back.
    const bool endedInTime = QTest::qWaitFor([&] { return ended.has_value(); }, 10'000);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(endedInTime) << "the sign-in waits for a browser that never comes";
    // The session must end with an error, not with a silent success.
    ASSERT_TRUE(*ended);
    EXPECT_TRUE(ended->value().startsWith(
        QStringLiteral("no web browser is set up to open web pages (xdg-open found none) (xdg-open said: ")));
    // The session's own generated state, not the one in pageWithState, is what must stay off
    // standard error.
    EXPECT_EQ(printed.find(session.state().toStdString()), std::string::npos) << printed;
}
