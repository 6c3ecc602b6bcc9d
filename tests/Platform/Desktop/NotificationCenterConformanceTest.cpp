/*
 * Runs one notification contract against the freedesktop implementation, driven through a running
 * notification server, and against a test fake. Each CenterUnderTest pairs a center with ways to
 * click or dismiss its latest notification and to count those shown, so the same tests drive both.
 * Tests post through requestAuthorization and add, then read didReceive through a signal spy; the
 * delegate test switches isApplicationInFront to decide whether willPresent is asked. The last
 * test destroys the center while add is still pending and checks that running the task afterwards
 * throws nothing.
 */
#include "Platform/Desktop/FreedesktopNotificationCenter.h"
#include "tests/support/FakeNotificationCenter.h"
#include "tests/support/NotificationServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
namespace support = tarnvik::testing;
using platform::NotificationRequest;
using platform::NotificationResponse;

namespace {

// One implementation, how the user clicks or closes its latest notification, and how many it shows.
struct CenterUnderTest {
    std::unique_ptr<platform::NotificationCenter> center;
    std::function<void(const QString& identifier)> click;
    std::function<void(const QString& identifier)> dismiss;
    std::function<int()> shownCount;
};

// Answers as the test says, and keeps what it was asked.
class Delegate final : public platform::NotificationCenterDelegate {
public:
    // Every call returns the same answer; the test passes an empty set to keep a notification off
    // screen.
    explicit Delegate(platform::PresentationOptions answer) : m_answer(answer) { }

    platform::PresentationOptions willPresent(const platform::NotificationRequest& request) override
    {
        // Records each request so a test can check which requests were asked about and how often.
        asked.append(request);
        return m_answer;
    }

    QList<platform::NotificationRequest> asked;

private:
    platform::PresentationOptions m_answer;
};

struct Implementation {
    const char* name;
    std::function<CenterUnderTest()> make;
};

const Implementation implementations[] = {
    {"NotificationServer",
        [] {
            // Closes whatever the server still shows from earlier runs, so counts and the latest
            // notification start from this test's own.
            support::dunstctl({QStringLiteral("close-all")});
            return CenterUnderTest {std::make_unique<platform::FreedesktopNotificationCenter>(),
                [](const QString&) {
                    // Runs action 0 on the server's latest notification whatever identifier is
                    // given; an ASSERT inside this void lambda returns from the lambda only, not
                    // from the test.
                    ASSERT_TRUE(support::dunstctl({QStringLiteral("action"), QStringLiteral("0")}));
                },
                [](const QString&) { ASSERT_TRUE(support::dunstctl({QStringLiteral("close")})); },
                &support::shownNotificationCount};
        }},
    {"FakeNotificationCenter",
        [] {
            auto fake = std::make_unique<support::FakeNotificationCenter>();
            // A raw handle is taken before ownership moves into the struct; the lambdas use it
            // while subject.center holds the fake.
            support::FakeNotificationCenter* handle = fake.get();
            return CenterUnderTest {std::move(fake), [handle](const QString& id) { handle->click(id); },
                [handle](const QString& id) { handle->dismiss(id); },
                [handle] { return int(handle->requests.size()); }};
        }},
};

class NotificationCenterConformance : public ::testing::TestWithParam<Implementation> {
protected:
    NotificationRequest post(const QString& identifier)
    {
        // The body embeds quotes and angle brackets plus the identifier's last character; userInfo
        // carries one url entry that responses must return.
        NotificationRequest request {identifier, QStringLiteral("Video uploaded!"),
            QStringLiteral("\"Demo <%1>\" has finished uploading to Tarnvik").arg(identifier.right(1)),
            {{QStringLiteral("url"), QStringLiteral("https://acme.tarnvik.com/videos/7")}}};
        // Authorization is requested before every add; a refusal fails the test, but add still
        // runs.
        EXPECT_TRUE(support::runTask(subject.center->requestAuthorization()));
        support::runTask(subject.center->add(request));
        return request;
    }

    NotificationResponse waitForResponse(QSignalSpy& responses)
    {
        // A response recorded earlier is taken without waiting; on a timeout a default
        // NotificationResponse is returned, which then fails the caller's comparisons.
        if (responses.isEmpty() && !responses.wait(10'000))
            return {};
        return responses.takeFirst().first().value<NotificationResponse>();
    }

    // Built anew for each test from the current parameter.
    CenterUnderTest subject = GetParam().make();
};

} // namespace

TEST_P(NotificationCenterConformance, ClickingANotificationReportsTheDefaultActionWithItsUserInfo)
{
    QSignalSpy responses(subject.center.get(), &platform::NotificationCenter::didReceive);
    const NotificationRequest request = post(QStringLiteral("com.tarnvik.desktop.notification-1"));

    subject.click(request.identifier);
    const NotificationResponse response = waitForResponse(responses);

    // A click maps to the default action identifier and returns the request's userInfo unchanged.
    EXPECT_EQ(response,
        (NotificationResponse {
            request.identifier, NotificationResponse::defaultActionIdentifier, request.userInfo}));
    // The server closes a notification whose action ran: that is not a dismissal.
    EXPECT_FALSE(responses.wait(300));
}

TEST_P(NotificationCenterConformance, ClosingANotificationReportsTheDismissAction)
{
    QSignalSpy responses(subject.center.get(), &platform::NotificationCenter::didReceive);
    const NotificationRequest request = post(QStringLiteral("com.tarnvik.desktop.notification-2"));

    subject.dismiss(request.identifier);
    const NotificationResponse response = waitForResponse(responses);

    // Only the identifiers are compared; userInfo on a dismissal is not checked.
    EXPECT_EQ(response.requestIdentifier, request.identifier);
    EXPECT_EQ(response.actionIdentifier, NotificationResponse::dismissActionIdentifier);
}

TEST_P(NotificationCenterConformance, WhileTheApplicationIsInFrontItsDelegateDecidesWhetherOneShows)
{
    // isApplicationInFront is a replaceable callable on the center, consulted when a notification
    // is added.
    subject.center->isApplicationInFront = [] { return true; };
    Delegate hides({});
    subject.center->setDelegate(&hides);
    const NotificationRequest hidden = post(QStringLiteral("com.tarnvik.desktop.notification-3"));
    // The delegate is asked once with the exact request, and its empty answer keeps the
    // notification hidden: shownCount reaches only 1 after the next post.
    EXPECT_EQ(hides.asked, QList<NotificationRequest>({hidden}));

    Delegate shows({platform::PresentationOption::banner, platform::PresentationOption::badge});
    subject.center->setDelegate(&shows);
    post(QStringLiteral("com.tarnvik.desktop.notification-4"));
    EXPECT_EQ(shows.asked.size(), 1);
    // qWaitFor runs the event loop, giving the server time to display the notification.
    EXPECT_TRUE(QTest::qWaitFor([&] { return subject.shownCount() == 1; }, 10'000));

    // In the background nobody is asked.
    subject.center->isApplicationInFront = [] { return false; };
    post(QStringLiteral("com.tarnvik.desktop.notification-5"));
    // Still 1: in the background the delegate is skipped and the notification is shown regardless.
    EXPECT_EQ(shows.asked.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return subject.shownCount() == 2; }, 10'000));
    // Cleared before the delegates, which live on this test's stack, are destroyed.
    subject.center->setDelegate(nullptr);
}

TEST_P(NotificationCenterConformance, ACenterGoneBeforeTheServerAnswersIsLeftAlone)
{
    // add is only started here, not awaited, so the task finishes after its center is gone.
    QCoro::Task<> adding = subject.center->add(NotificationRequest {
        QStringLiteral("com.tarnvik.desktop.notification-6"), QStringLiteral("Video uploaded!"), {}, {}});
    subject.center.reset();

    // Running the leftover task must complete without throwing even though its center was
    // destroyed.
    EXPECT_NO_THROW(support::runTask(std::move(adding)));
}

INSTANTIATE_TEST_SUITE_P(Implementations, NotificationCenterConformance, ::testing::ValuesIn(implementations),
    [](const ::testing::TestParamInfo<Implementation>& info) { return std::string(info.param.name); });
