/*
 * Tests DesktopCrashReporter on a temporary reports folder. Without an endpoint it stays off and
 * leaves reports in place, and an endpoint that is not https is refused with an error. Waiting
 * reports are posted to a FakeTarnvikService, and only those the endpoint accepted are removed.
 * The last test launches the separate crash probe program, which crashes with SIGSEGV, and reads
 * the report it left behind.
 */
#include "Platform/Desktop/DesktopCrashReporter.h"
#include "Platform/Desktop/DesktopError.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;

namespace {

// Writes a report file, creating the folder if needed. ASSERT_TRUE in a void helper returns only
// from the helper, so a failed open skips the write but does not stop the caller.
void writeReport(const QString& folder, const QString& name, const QByteArray& text)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Not runTask: the first request of a process loads Qt's network backends, which may hold the loop
// for a moment.
bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20'000);
}

} // namespace

TEST(CrashReporterTest, WithoutAnEndpointReportingStaysOffAndNothingIsSent)
{
    QTemporaryDir folder;
    writeReport(folder.path(), QStringLiteral("crash-100.txt"), "signal: 11\n");
    platform::DesktopCrashReporter reporter(folder.path());

    // Started with no endpoint, reporting stays off, and the report written before stays on disk.
    reporter.start({});

    EXPECT_FALSE(reporter.isEnabled());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("crash-100.txt"))));
}

TEST(CrashReporterTest, AnEndpointOutsideHttpsIsRefusedAndReportingStaysOff)
{
    QTemporaryDir folder;
    platform::DesktopCrashReporter reporter(folder.path());

    try {
        reporter.start({QUrl(QStringLiteral("http://reports.example/crashes"))});
        ADD_FAILURE() << "no error";
    } catch (const platform::DesktopError& error) {
        EXPECT_EQ(error.kind(), platform::DesktopErrorKind::unavailable);
        EXPECT_TRUE(error.message().contains(QStringLiteral("https endpoints only"))) << error.what();
    }
    EXPECT_FALSE(reporter.isEnabled());
}

TEST(CrashReporterTest, WaitingReportsAreSentAndRemovedOnceTheEndpointTookThem)
{
    QTemporaryDir folder;
    support::FakeTarnvikService service;
    service.route(QStringLiteral("POST"), QStringLiteral("/crashes"),
        [](const support::FakeTarnvikService::Request& request) {
            return support::FakeTarnvikService::Response {
                request.body.contains("refuse") ? 500 : 201, "text/plain", {}};
        });
    writeReport(folder.path(), QStringLiteral("crash-100.txt"), "signal: 11\nbacktrace:\n");
    writeReport(folder.path(), QStringLiteral("crash-200.txt"), "signal: 6 refuse\n");
    platform::DesktopCrashReporter reporter(folder.path());

    QSignalSpy sent(&reporter, &platform::DesktopCrashReporter::pendingReportsSent);

    reporter.start({service.url(QStringLiteral("/crashes"))});
    // By the time pendingReportsSent has been emitted once, both reports have been posted, as the
    // request count below shows.
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 1; }));

    EXPECT_TRUE(reporter.isEnabled());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("crash-100.txt"))));
    const auto requests = service.requests(QStringLiteral("/crashes"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].body, QByteArray("signal: 11\nbacktrace:\n"));
    EXPECT_TRUE(
        requests[0].headers.value(QStringLiteral("content-type")).startsWith(QStringLiteral("text/plain")));
    // A report the endpoint refused stays in the folder.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("crash-200.txt"))));
}

TEST(CrashReporterTest, ACrashLeavesAReportWithTheSignalAndABacktraceForTheNextStart)
{
    QTemporaryDir folder;
    support::FakeTarnvikService service;
    // The endpoint refuses every report, so any report sent when the probe starts stays in the
    // folder to be read.
    service.serve(QStringLiteral("POST"), QStringLiteral("/crashes"), {500, "text/plain", {}});
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedChannels);

    // TARNVIK_CRASH_PROBE names the probe executable, and its arguments are the reports folder,
    // the endpoint and the signal number.
    probe.start(QStringLiteral(TARNVIK_CRASH_PROBE),
        {folder.path(), service.url(QStringLiteral("/crashes")).toString(), QString::number(SIGSEGV)});
    ASSERT_TRUE(probe.waitForFinished(30'000));

    // The probe must end through the signal, not through an exit code.
    EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
    const QStringList reports = QDir(folder.path()).entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile report(QDir(folder.path()).filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("signal: 11\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("backtrace:\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("pid: ")) << text.toStdString();
}
