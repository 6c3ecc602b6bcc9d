/*
 * Tests how the app coordinator drives the real appcast updater against feeds on a loopback
 * service. The fixture points both feed URLs at that service and makes the updater factory build
 * an AppcastUpdater of version 41 / 2.3. Both paths serve an appcast of that same version, so by
 * default nothing is newer. Tests start the application, let its scheduled automatic check finish,
 * may trigger a menu check, and read the outcome from coordinator log lines, the service's
 * requests, the proxy's update flag and the fake alerts.
 */
#include "Platform/Desktop/AppcastUpdater.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/ShellFixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using Service = support::FakeTarnvikService;

namespace {

// Builds an RSS appcast with one item: %1 is the build version, and %2 is the display version used
// in both the link and the short version string.
QByteArray appcast(const char* version, const char* displayVersion)
{
    return QStringLiteral(
        "<rss version=\"2.0\" xmlns:tarnvik=\"https://tarnvik.com/xml/appcast\"><channel><item>"
        "<link>https://tarnvik.com/desktop/releases/%2</link><tarnvik:version>%1</tarnvik:version>"
        "<tarnvik:shortVersionString>%2</tarnvik:shortVersionString></item></channel></rss>")
        .arg(QLatin1StringView(version), QLatin1StringView(displayVersion))
        .toUtf8();
}

// The application's updater delegate with the real updater, against feeds on the loopback service.
class UpdaterFeedTest : public support::ShellFixture {
protected:
    UpdaterFeedTest()
    {
        settings.releaseFeedUrl = service.url(QStringLiteral("/release/appcast.xml"));
        settings.betaFeedUrl = service.url(QStringLiteral("/beta/appcast.xml"));
        // The coordinator calls this factory when it makes its updater, so it must be set before
        // start().
        desktop.services.makeUpdater =
            [this](platform::UpdaterDelegate& delegate) -> std::unique_ptr<platform::Updater> {
            return std::make_unique<platform::AppcastUpdater>(delegate, *desktop.services.updateAlerts,
                desktop.workspace, scheduler,
                platform::AppcastUpdater::Version {QStringLiteral("41"), QStringLiteral("2.3")});
        };
        for (const char* path : {"/release/appcast.xml", "/beta/appcast.xml"})
            service.serve(QStringLiteral("GET"), QString::fromLatin1(path),
                {200, "application/xml", appcast("41", "2.3")});
    }

    // Starts the application and lets its first, automatic check end.
    void startAndCheckOnce()
    {
        start();
        // Advancing by zero runs the work that is already due, which includes the automatic check
        // at start.
        scheduler.advance(0ms);
        waitForLine(QStringLiteral("didFinishUpdateCycle: scheduled"), 1);
    }

    // "Check for Updates…" from the menu, until that check has ended.
    void checkForUpdates()
    {
        // Counting beforehand makes the wait target the line of this check, not one left by an
        // earlier check.
        const qsizetype before = logLines(QStringLiteral("didFinishUpdateCycle: userInitiated")).size();
        desktop.statusItem->choose(QStringLiteral("checkForUpdates"));
        passActivationStep();
        waitForLine(QStringLiteral("didFinishUpdateCycle: userInitiated"), before + 1);
    }

    // Not runTask: the first request of a process loads Qt's network backends, which may hold the
    // loop for a moment.
    void waitForLine(const QString& line, qsizetype count)
    {
        // A 20-second limit on polling the log lines.
        ASSERT_TRUE(QTest::qWaitFor([&] { return logLines(line).size() >= count; }, 20'000))
            << line.toStdString();
    }

    Service service;
};

} // namespace

TEST_F(UpdaterFeedTest, StaffGetTheBetaFeedEveryoneElseTheReleaseFeed)
{
    struct Case {
        const char* name;
        std::shared_ptr<auth::Session> session;
        const char* path;
    };
    const Case cases[] = {
        {"signed out", nullptr, "/release/appcast.xml"},
        {"staff", std::make_shared<support::FakeSession>(true), "/beta/appcast.xml"},
        {"not staff", std::make_shared<support::FakeSession>(false), "/release/appcast.xml"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The saved session decides staff or not. The coordinator is dropped so the next start
        // reads that session.
        store.saved = row.session;
        // Only requests made after this point belong to this case.
        const qsizetype before = service.requests().size();
        coordinator.reset();
        startAndCheckOnce();

        checkForUpdates();

        // The automatic check at start and the one from the menu.
        const auto requests = service.requests().mid(before);
        ASSERT_EQ(requests.size(), 2);
        for (const auto& request : requests)
            EXPECT_EQ(request.path, QString::fromLatin1(row.path));
    }
}

TEST_F(UpdaterFeedTest, AFoundUpdateIsAnnouncedUntilItsSessionEnds)
{
    // Build 42 is newer than the running 41, so this feed offers an update.
    service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"),
        {200, "application/xml", appcast("42", "2.4")});

    // The automatic check leaves the reminder to the application: the update stays announced.
    startAndCheckOnce();
    EXPECT_EQ(logLines(QStringLiteral("didFindValidUpdate")),
        QStringList({"[AppCoordinator] didFindValidUpdate: 2.4 (42)"}));
    EXPECT_TRUE(coordinator->proxy().updateAvailable());
    // The automatic check found the update but showed no alert.
    EXPECT_TRUE(static_cast<support::FakeUpdateAlerts&>(*desktop.services.updateAlerts).shown.isEmpty());

    // The user's check shows it; when that session ends, so does the announcement.
    QSignalSpy availability(&coordinator->proxy(), &app::AppProxy::updateAvailableChanged);
    checkForUpdates();
    EXPECT_EQ(static_cast<support::FakeUpdateAlerts&>(*desktop.services.updateAlerts).shown,
        QStringList({"found 2.4"}));
    // Two changes happen during the user's check: the first to true, then one to false when its
    // session ends.
    ASSERT_EQ(availability.size(), 2);
    EXPECT_TRUE(availability[0][0].toBool());
    EXPECT_FALSE(availability[1][0].toBool());
}

TEST_F(UpdaterFeedTest, NoNewerReleaseIsLoggedAsNotFound)
{
    startAndCheckOnce();

    checkForUpdates();

    EXPECT_EQ(logLines(QStringLiteral("didNotFindUpdate")),
        QStringList({"[AppCoordinator] didNotFindUpdate", "[AppCoordinator] didNotFindUpdate"}));
    EXPECT_FALSE(coordinator->proxy().updateAvailable());
}

TEST_F(UpdaterFeedTest, AFeedThatFailsOrIsNoAppcastAbortsWithAnErrorLine)
{
    struct Case {
        const char* name;
        Service::Response response;
        const char* messagePart;
    };
    const Case cases[] = {
        {"server error", {503, "text/plain", "down for maintenance"}, "answered HTTP 503"},
        {"not XML", {200, "application/json", "{\"version\": 42}"}, "the update feed is not an appcast"},
    };
    // Started once; each case then replaces the release feed and checks again from the menu.
    startAndCheckOnce();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"), row.response);

        checkForUpdates();

        const QStringList errors = logLines(QStringLiteral("*** Error: didAbort: "));
        ASSERT_FALSE(errors.isEmpty());
        // Earlier cases leave their lines too, so only the newest error line is matched.
        EXPECT_TRUE(errors.last().contains(QLatin1StringView(row.messagePart)))
            << errors.last().toStdString();
    }
}

TEST_F(UpdaterFeedTest, AnUpdateServerOutOfReachAtStartIsADebugLineNotAnError)
{
    // A port nothing listens on any more.
    QTcpServer closed;
    // Listening and then closing gives a port number that no longer has a listener, so the fetch
    // is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    settings.releaseFeedUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/release/appcast.xml").arg(port));

    startAndCheckOnce();

    const QStringList aborts = logLines(QStringLiteral("didAbort: "));
    ASSERT_EQ(aborts.size(), 1);
    EXPECT_TRUE(
        aborts.first().startsWith(QStringLiteral("[AppCoordinator] didAbort: cannot fetch the update feed")))
        << aborts.first().toStdString();
    // The failed fetch at start is reported only as a didAbort line, without the error marker.
    EXPECT_TRUE(logLines(QStringLiteral("*** Error")).isEmpty());
}
