/*
 * Tests activateApp with two fakes: a FakeActivation that logs each step to events, and a
 * ManualScheduler that runs delayed work only when advanced. It also tests isTrustedServiceUrl on
 * a table of URLs. A regular application is activated at once and the continuation runs at once,
 * with nothing scheduled. An accessory or prohibited application is first set to prohibited, and
 * only 100 ms later is it made regular, activated and continued.
 */
#include "Platform/Desktop/Activation.h"

#include "Platform/Desktop/ServiceUrl.h"
#include "tests/support/FakeActivation.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using platform::ActivationPolicy;

TEST(ActivationTest, ARegularApplicationIsActivatedAtOnce)
{
    support::FakeActivation activation;
    support::ManualScheduler scheduler;
    activation.setPolicy(ActivationPolicy::regular);
    // Cleared so that the log holds only what activateApp records.
    activation.events.clear();
    bool ran = false;

    platform::activateApp(activation, scheduler, [&] {
        activation.events.append(QStringLiteral("then"));
        ran = true;
    });

    EXPECT_TRUE(ran);
    EXPECT_EQ(activation.events, QStringList({"activate", "then"}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(ActivationTest, AnAccessoryIsProhibitedAtOnceAndRegularAndActiveATenthOfASecondLater)
{
    for (const ActivationPolicy start : {ActivationPolicy::accessory, ActivationPolicy::prohibited}) {
        SCOPED_TRACE(platform::describe(start).toStdString());
        support::FakeActivation activation;
        support::ManualScheduler scheduler;
        activation.setPolicy(start);
        activation.events.clear();

        platform::activateApp(
            activation, scheduler, [&] { activation.events.append(QStringLiteral("then")); });

        EXPECT_EQ(activation.events, QStringList({"policy prohibited"}));
        // At 99 ms the delayed step has not yet run; the next 1 ms reaches the 100 ms delay and
        // runs it.
        scheduler.advance(99ms);
        EXPECT_EQ(activation.events, QStringList({"policy prohibited"}));
        scheduler.advance(1ms);
        EXPECT_EQ(
            activation.events, QStringList({"policy prohibited", "policy regular", "activate", "then"}));
    }
}

TEST(ServiceUrlTest, OnlyHttpsOrTheLoopbackAddressIsTrusted)
{
    struct Case {
        const char* url;
        bool trusted;
    };
    const Case cases[] = {
        {"https://updates.tarnvik.com/release/appcast.xml", true},
        {"http://updates.tarnvik.com/release/appcast.xml", false},
        {"http://127.0.0.1:8080/release/appcast.xml", true},
        {"http://[::1]:8080/x", true},
        {"http://localhost:3000/x", true},
        {"http://127.0.0.1.example.com/x", false},
        {"ftp://updates.tarnvik.com/x", false},
        {"file:///etc/passwd", false},
        {"https://", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(platform::isTrustedServiceUrl(QUrl(QString::fromLatin1(row.url))), row.trusted);
    }
}
