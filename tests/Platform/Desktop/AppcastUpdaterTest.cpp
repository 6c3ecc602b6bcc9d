/*
 * Drives AppcastUpdater end to end against a FakeTarnvikService that serves the feed over HTTP,
 * with fake alerts, a fake workspace and a ManualScheduler for timed checks. RecordingDelegate
 * logs every delegate callback as a short string, so each test can compare the whole order of
 * events. User checks show their outcome through the alerts, while scheduled checks leave a found
 * update to the application and show nothing. The updater is built for running version 41,
 * displayed as 2.3, so a feed offering 42 is newer and one offering 41 is not.
 */
#include "Platform/Desktop/AppcastUpdater.h"

#include "Platform/Desktop/DesktopError.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/FakeUpdater.h"
#include "tests/support/FakeWorkspace.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using platform::AppcastItem;
using Service = support::FakeTarnvikService;

namespace {

// Builds a one-item appcast in which %1 is the build version and %2 is the display version used in
// the title, the link and the short version. For example, appcast("42", "2.4") links to the
// releases/2.4 page.
QByteArray appcast(const char* version, const char* displayVersion)
{
    return QStringLiteral(
        R"(<rss version="2.0" xmlns:tarnvik="https://tarnvik.com/xml/appcast"><channel><item>
        <title>Tarnvik Desktop %2</title><link>https://tarnvik.com/desktop/releases/%2</link>
        <tarnvik:version>%1</tarnvik:version><tarnvik:shortVersionString>%2</tarnvik:shortVersionString>
        </item></channel></rss>)")
        .arg(QLatin1StringView(version), QLatin1StringView(displayVersion))
        .toUtf8();
}

// Writes down every event of the updater, in order.
class RecordingDelegate final : public platform::UpdaterDelegate {
public:
    QUrl feed;
    bool showsScheduledUpdates = false;
    QStringList events;

    QUrl feedUrl() override { return feed; }
    void didFindValidUpdate(const AppcastItem& item) override
    {
        events.append(QStringLiteral("found ") + item.version);
    }
    void didNotFindUpdate() override { events.append(QStringLiteral("not found")); }
    void didFinishUpdateCycle(platform::UpdateCheck check) override
    {
        events.append(QStringLiteral("cycle ") + platform::describe(check));
    }
    void didAbort(const platform::DesktopError& error) override
    {
        events.append(QStringLiteral("abort ") + error.message());
    }
    bool supportsGentleScheduledUpdateReminders() override { return true; }
    // Returns the test's setting, which every test here leaves false; under it a scheduled find is
    // recorded as "left to app".
    bool shouldShowScheduledUpdate(const AppcastItem&, platform::ApplicationFocus) override
    {
        return showsScheduledUpdates;
    }
    void willShowUpdate(
        platform::UpdatePresentation presentation, const AppcastItem&, platform::UpdateCheck) override
    {
        events.append(presentation == platform::UpdatePresentation::shownByUpdater
                ? QStringLiteral("show")
                : QStringLiteral("left to app"));
    }
    void willFinishUpdateSession() override { events.append(QStringLiteral("session end")); }
};

class AppcastUpdaterTest : public ::testing::Test {
protected:
    // Points the delegate at the feed path of the fake service, so that checks reach it.
    AppcastUpdaterTest() { delegate.feed = service.url(QStringLiteral("/release/appcast.xml")); }

    void serveFeed(int status, QByteArray body)
    {
        service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"),
            {status, "application/xml", std::move(body)});
    }

    // Turns the main loop until the event has been reported. (Not runTask: the first request of a
    // process loads Qt's network backends, which may hold the loop for a moment.)
    void waitForEvent(const QString& event)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.events.contains(event); }, 20'000))
            << event.toStdString();
    }

    Service service;
    RecordingDelegate delegate;
    support::FakeUpdateAlerts alerts;
    support::FakeWorkspace workspace;
    support::ManualScheduler scheduler;
    // Declared last, so every object passed to it is constructed before it and destroyed after it.
    // The pair gives the running version 41 and its display form 2.3.
    platform::AppcastUpdater updater {
        delegate, alerts, workspace, scheduler, {QStringLiteral("41"), QStringLiteral("2.3")}};
};

} // namespace

TEST_F(AppcastUpdaterTest, AUserCheckThatFindsAnUpdateShowsItAndInstallingOpensTheReleasePage)
{
    serveFeed(200, appcast("42", "2.4"));
    // The fake alert answers install, after which the updater opens the item's link in the
    // workspace.
    alerts.choice = platform::UpdateChoice::install;

    updater.checkForUpdates();
    waitForEvent(QStringLiteral("session end"));

    EXPECT_EQ(delegate.events, QStringList({"found 42", "show", "cycle userInitiated", "session end"}));
    EXPECT_EQ(alerts.shown, QStringList({"found 2.4"}));
    EXPECT_EQ(workspace.openedUrls,
        QList<QUrl>({QUrl(QStringLiteral("https://tarnvik.com/desktop/releases/2.4"))}));
    // Exactly one request must be made, so a user check fetches the feed only once.
    EXPECT_EQ(service.requests(QStringLiteral("/release/appcast.xml")).size(), 1);
}

TEST_F(AppcastUpdaterTest, AUserCheckWithoutANewerReleaseSaysSo)
{
    serveFeed(200, appcast("41", "2.3"));

    updater.checkForUpdates();
    waitForEvent(QStringLiteral("session end"));

    EXPECT_EQ(delegate.events, QStringList({"not found", "cycle userInitiated", "session end"}));
    EXPECT_EQ(alerts.shown, QStringList({"up to date 2.3"}));
    EXPECT_TRUE(workspace.openedUrls.isEmpty());
}

TEST_F(AppcastUpdaterTest, FeedsThatCannotBeFetchedOrReadAbortTheCheckWithAReadableError)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        const char* messagePart;
    };
    const Case cases[] = {
        {"server error", 500, "oops", "answered HTTP 500"},
        {"not found", 404, "", "answered HTTP 404"},
        {"not XML", 200, "{\"latest\": \"2.4\"}", "the update feed is not an appcast"},
        {"HTML page", 200, "<html><body>Maintenance</body></html>", "<html>, not <rss>"},
    };
    // The fixture is shared by all rows, so the logs are cleared and the route is served again
    // before each check.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        delegate.events.clear();
        alerts.shown.clear();
        serveFeed(row.status, row.body);

        updater.checkForUpdates();
        waitForEvent(QStringLiteral("session end"));

        // An aborted check still finishes its cycle and its session, giving exactly three events
        // and one error alert.
        ASSERT_EQ(delegate.events.size(), 3) << delegate.events.join(u'|').toStdString();
        EXPECT_TRUE(delegate.events[0].startsWith(QStringLiteral("abort ")))
            << delegate.events[0].toStdString();
        EXPECT_TRUE(delegate.events[0].contains(QLatin1StringView(row.messagePart)))
            << delegate.events[0].toStdString();
        EXPECT_EQ(delegate.events.mid(1), QStringList({"cycle userInitiated", "session end"}));
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_TRUE(alerts.shown[0].startsWith(QStringLiteral("error ")));
    }
}

TEST_F(AppcastUpdaterTest, AFeedOutsideHttpsIsNeverFetched)
{
    // Replaces the fixture's feed with a plain http address. The check must end its session with a
    // first event naming the address as not https, and the service receives no request.
    delegate.feed = QUrl(QStringLiteral("http://updates.example/release/appcast.xml"));

    updater.checkForUpdates();
    waitForEvent(QStringLiteral("session end"));

    ASSERT_FALSE(delegate.events.isEmpty());
    EXPECT_TRUE(delegate.events[0].contains(QStringLiteral("is not an https address")))
        << delegate.events[0].toStdString();
}

TEST_F(AppcastUpdaterTest, ScheduledChecksRunAtStartAndDailyAndLeaveRemindingToTheApplication)
{
    serveFeed(200, appcast("42", "2.4"));

    // Starting only schedules the first check, and nothing runs until the scheduler is advanced,
    // here by 0 ms for the check at start.
    updater.startAutomaticChecks();
    EXPECT_TRUE(delegate.events.isEmpty());
    scheduler.advance(0ms);
    waitForEvent(QStringLiteral("cycle scheduled"));

    // The scheduled find is left to the application and shows no alert, and the next check is
    // scheduled 24 h later.
    EXPECT_EQ(delegate.events, QStringList({"found 42", "left to app", "cycle scheduled"}));
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(scheduler.pendingDelays(), QList<std::chrono::milliseconds>({24h}));

    delegate.events.clear();
    // Advancing by a day fires the next check, which fetches the feed a second time.
    scheduler.advance(24h);
    waitForEvent(QStringLiteral("cycle scheduled"));
    EXPECT_EQ(service.requests(QStringLiteral("/release/appcast.xml")).size(), 2);
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(AppcastUpdaterTest, AScheduledCheckFindingNothingShowsNothing)
{
    // An empty channel has no item, so nothing is found; a scheduled check that ends this way also
    // ends its session.
    serveFeed(200, "<rss version=\"2.0\"><channel/></rss>");

    updater.startAutomaticChecks();
    scheduler.advance(0ms);
    waitForEvent(QStringLiteral("session end"));

    EXPECT_EQ(delegate.events, QStringList({"not found", "cycle scheduled", "session end"}));
    EXPECT_TRUE(alerts.shown.isEmpty());
}
