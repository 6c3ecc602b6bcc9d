/*
 * Drives AppCoordinator's notification handling through ShellFixture's fakes: a notification
 * centre that answers at once, a workspace that records what it opens or reveals, a window factory
 * that records alerts, and a scheduler that moves only when the test advances it. Each post goes
 * through proxy().perform with displayNotification, and clicks and dismissals come from the fake
 * centre. A click opens or reveals its URL after a 200 ms delay on the scheduler, and whatever
 * cannot be shown in a notification is shown in an alert instead. FailureNoticeTest checks how an
 * error's message is turned into a sentence.
 */
#include "Tarnvik/Shell/AppCoordinator.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/ShellFixture.h"

#include <QRegularExpression>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using app::AppAction;

namespace {

class NotificationsTest : public support::ShellFixture {
protected:
    NotificationsTest()
    {
        // Put in the store before start(), so the coordinator starts with a saved session.
        store.saved = std::make_shared<support::FakeSession>();
        start();
    }

    // The fake centre answers at once, so the posting task has ended when this returns.
    void post(const QString& title, const QString& body, std::optional<QUrl> url)
    {
        coordinator->proxy().perform(AppAction::displayNotification(title, body, std::move(url)));
    }

    // The most recent request; only used after a post has added one.
    platform::NotificationRequest& last() { return desktop.notificationCenter.requests.last(); }
};

const QUrl videoUrl(QStringLiteral("https://acme.tarnvik.com/videos/7"));

} // namespace

TEST_F(NotificationsTest, EachNotificationHasItsOwnIdentifierAndTheUrlOnlyWhenThereIsOne)
{
    post(QStringLiteral("Video uploaded!"), QStringLiteral("\"Demo\" has finished uploading to Tarnvik"),
        videoUrl);
    post(QStringLiteral("GIF uploaded!"), QStringLiteral("\"Loop\" has finished uploading to Tarnvik"),
        std::nullopt);

    ASSERT_EQ(desktop.notificationCenter.requests.size(), 2);
    const auto& first = desktop.notificationCenter.requests[0];
    const auto& second = desktop.notificationCenter.requests[1];
    // The identifier prefix followed by an uppercase UUID in its 8-4-4-4-12 groups.
    const QRegularExpression identifier(QStringLiteral("^com\\.tarnvik\\.desktop\\.notification-[0-9A-F]{8}-["
                                                       "0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(identifier.match(first.identifier).hasMatch()) << first.identifier.toStdString();
    EXPECT_TRUE(identifier.match(second.identifier).hasMatch());
    EXPECT_NE(first.identifier, second.identifier);
    EXPECT_EQ(first.title, QStringLiteral("Video uploaded!"));
    // The URL travels in userInfo under "url" as a string; without a URL, userInfo stays empty.
    EXPECT_EQ(first.userInfo, (QVariantMap {{QStringLiteral("url"), videoUrl.toString()}}));
    EXPECT_TRUE(second.userInfo.isEmpty());
}

TEST_F(NotificationsTest, ANotificationWhileTheProgramIsInFrontIsStillShownWithSound)
{
    // The program is in front, yet the notification is still presented with sound and a
    // willPresent line is logged.
    desktop.notificationCenter.isApplicationInFront = [] { return true; };

    post(QStringLiteral("Video uploaded!"), QStringLiteral("\"Demo\" has finished uploading to Tarnvik"),
        videoUrl);

    ASSERT_EQ(desktop.notificationCenter.requests.size(), 1);
    EXPECT_TRUE(
        desktop.notificationCenter.presentationOptions.first().testFlag(platform::PresentationOption::sound));
    EXPECT_EQ(logLines(QStringLiteral("willPresent: ")),
        QStringList({"[AppCoordinator] willPresent: <NotificationRequest identifier: " + last().identifier
            + ", title: Video uploaded!>"}));
}

TEST_F(NotificationsTest, ClickingOpensTheWebAddressATenthOfASecondTwiceLater)
{
    post(QStringLiteral("Video uploaded!"), QStringLiteral("body"), videoUrl);

    desktop.notificationCenter.click(last().identifier);

    // The click schedules exactly one delay of 200 ms; at 199 ms nothing has opened, and one more
    // millisecond opens it.
    EXPECT_EQ(scheduler.pendingDelays(), QList<std::chrono::milliseconds>({200ms}));
    scheduler.advance(199ms);
    EXPECT_TRUE(desktop.workspace.openedUrls.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(desktop.workspace.openedUrls, QList<QUrl>({videoUrl}));
    // The click is logged as didReceive with the default action.
    EXPECT_TRUE(
        logLines(QStringLiteral("didReceive: ")).first().endsWith(QStringLiteral(", action: default>")));
}

TEST_F(NotificationsTest, AClickedFileIsShownInTheFileManagerAndOtherKindsAreNotOpened)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/user/Tarnvik GIF Recording.gif"));
    post(QStringLiteral("Saved"), QStringLiteral("body"), file);
    desktop.notificationCenter.click(last().identifier);
    scheduler.advance(200ms);
    // A local file is revealed in the file manager, not opened.
    EXPECT_EQ(desktop.workspace.revealedFiles, QList<QList<QUrl>>({{file}}));

    // An smb URL is neither opened nor revealed; one "not opening" line is logged instead.
    post(QStringLiteral("Odd"), QStringLiteral("body"), QUrl(QStringLiteral("smb://server/share")));
    desktop.notificationCenter.click(last().identifier);
    scheduler.advance(200ms);
    EXPECT_TRUE(desktop.workspace.openedUrls.isEmpty());
    EXPECT_EQ(logLines(QStringLiteral("not opening")).size(), 1);
}

TEST_F(NotificationsTest, AClickedNotificationWhoseFileOrLinkCannotBeShownSaysWhy)
{
    // Every open and reveal in the workspace fails with this message.
    desktop.workspace.failure =
        QStringLiteral("unavailable: the desktop's tray, windows and URL handlers need a "
                       "graphical session");
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/ada/Movies/clip.mov"));
    post(QStringLiteral("Recording saved!"), QStringLiteral("body"), file);
    desktop.notificationCenter.click(last().identifier);
    post(QStringLiteral("Video uploaded!"), QStringLiteral("body"), videoUrl);
    desktop.notificationCenter.click(last().identifier);

    // One second covers both clicks' 200 ms delays.
    scheduler.advance(1s);

    QStringList told;
    for (const platform::NotificationRequest& request : desktop.notificationCenter.requests)
        told.append(request.title + u'|' + request.body);
    // The failure becomes a sentence: "unavailable: ...session" becomes "Unavailable:
    // ...session.". A file's title names it in curly quotes, while a link's title does not name
    // it.
    EXPECT_EQ(told,
        QStringList({"Tarnvik couldn't show \u201cclip.mov\u201d|Unavailable: the desktop's tray, windows "
                     "and URL "
                     "handlers need a graphical session.",
            "Tarnvik couldn't open the link|Unavailable: the desktop's tray, windows and URL handlers need a "
            "graphical session."}));
    // Each failure also logs one error line, naming what was being shown or opened.
    EXPECT_EQ(logLines(QStringLiteral("*** Error: showing")).size(), 1);
    EXPECT_EQ(logLines(QStringLiteral("*** Error: opening https")).size(), 1);
}

TEST_F(NotificationsTest, DismissingOpensNothingAndLogsTheAction)
{
    post(QStringLiteral("Video uploaded!"), QStringLiteral("body"), videoUrl);

    // A dismissal is not a click: nothing is scheduled to open and the action is logged as
    // unhandled.
    desktop.notificationCenter.dismiss(last().identifier);
    scheduler.advance(1s);

    EXPECT_TRUE(desktop.workspace.openedUrls.isEmpty());
    EXPECT_EQ(logLines(QStringLiteral("Unhandled")),
        QStringList({"[AppCoordinator] Unhandled notification action: dismiss"}));
}

TEST_F(NotificationsTest, ADeniedPermissionShowsAndLogsNothingAndAFailureLogsOneLineAndShowsAnAlert)
{
    // With permission denied the post is dropped quietly: no request, no alert and no new log
    // line.
    desktop.notificationCenter.authorized = false;
    const int logged = log.texts().size();
    post(QStringLiteral("a"), QStringLiteral("b"), std::nullopt);
    EXPECT_TRUE(desktop.notificationCenter.requests.isEmpty());
    EXPECT_TRUE(windows.alerts.isEmpty());
    EXPECT_EQ(log.texts().size(), logged);

    desktop.notificationCenter.authorized = true;
    desktop.notificationCenter.failure = QStringLiteral("the notification server refused it");
    post(QStringLiteral("a"), QStringLiteral("b"), std::nullopt);
    // A failing centre logs one error line, and the words are shown in an alert.
    EXPECT_EQ(logLines(QStringLiteral("requesting notification permission")),
        QStringList(
            {"[AppCoordinator] *** Error: requesting notification permission: the notification server "
             "refused it"}));
    // Where no notification can be shown, the words come in an alert.
    EXPECT_EQ(windows.alerts, (QList<std::pair<QString, QString>> {{"a", "b"}}));
}

TEST_F(NotificationsTest, AFailureIsToldInANotificationOrElseInAnAlert)
{
    // displayFailure shows the notice as a notification when it can, and otherwise in an alert
    // carrying the same title and reason.
    const app::FailureNotice notice {
        QStringLiteral("Tarnvik couldn't open the canvas"), QStringLiteral("The disk is full.")};
    // Only an authorized centre with no failure yields a notification; a refusal or a failing
    // centre yields an alert.
    const struct {
        const char* name;
        bool authorized;
        std::optional<QString> failure;
        bool notified;
    } cases[] = {
        {"notificationsShow", true, std::nullopt, true},
        {"notificationsRefused", false, std::nullopt, false},
        {"noNotificationServer", true, QStringLiteral("unavailable: notifications need a session bus"),
            false},
    };
    for (const auto& [name, authorized, failure, notified] : cases) {
        SCOPED_TRACE(name);
        // Both fakes are cleared on each pass, so each case sees only its own request or alert.
        desktop.notificationCenter.requests.clear();
        windows.alerts.clear();
        desktop.notificationCenter.authorized = authorized;
        desktop.notificationCenter.failure = failure;

        coordinator->proxy().perform(AppAction::displayFailure(notice));

        if (notified) {
            ASSERT_EQ(desktop.notificationCenter.requests.size(), 1);
            EXPECT_EQ(last().title, notice.title);
            EXPECT_EQ(last().body, notice.reason);
            EXPECT_TRUE(windows.alerts.isEmpty());
        } else {
            EXPECT_TRUE(desktop.notificationCenter.requests.isEmpty());
            EXPECT_EQ(windows.alerts, (QList<std::pair<QString, QString>> {{notice.title, notice.reason}}));
        }
    }
}

TEST(FailureNoticeTest, TheReasonOfAnErrorIsASentence)
{
    // of() trims the message, capitalises its first letter and adds a full stop unless it already
    // ends in a full stop, a question mark or an ellipsis; "  waiting… " becomes "Waiting…", and
    // an empty message stays empty.
    const struct {
        const char* message;
        const char* reason;
    } cases[] = {
        {"unavailable: no tray", "Unavailable: no tray."},
        {"The disk is full.", "The disk is full."},
        {"Is it there?", "Is it there?"},
        {"  waiting\u2026 ", "Waiting\u2026"},
        {"", ""},
    };
    for (const auto& [message, reason] : cases) {
        SCOPED_TRACE(message);
        const app::FailureNotice notice =
            app::FailureNotice::of(QStringLiteral("Title"), util::Error(QString::fromUtf8(message)));
        EXPECT_EQ(notice, (app::FailureNotice {QStringLiteral("Title"), QString::fromUtf8(reason)}));
    }
}
