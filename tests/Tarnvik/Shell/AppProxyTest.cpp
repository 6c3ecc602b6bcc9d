/*
 * Tests that the app proxy hands each performed action to its requested signal at once, repeats
 * included. It also checks that an action a receiver performs from inside its slot reaches later
 * receivers before the action still being delivered. Finally it checks that setting update
 * availability emits a change on every call, even when the value is unchanged.
 */
#include "Tarnvik/AppServices/AppProxy.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/SentActions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::AppAction;

TEST(AppProxyTest, EveryCommandIsDeliveredAtOnceAlsoTheSameOneTwice)
{
    app::AppProxy proxy;
    tarnvik::testing::SentActions sent(proxy);
    // Nothing has been performed yet, so last() is empty.
    EXPECT_FALSE(sent.last());

    proxy.perform(AppAction::showMainMenu());
    proxy.perform(AppAction::showMainMenu());

    EXPECT_EQ(sent.all(), QList<AppAction>({AppAction::showMainMenu(), AppAction::showMainMenu()}));
}

TEST(AppProxyTest, EveryReceiverHearsACommandAlsoWhenAnEarlierOneSendsAnotherMeanwhile)
{
    app::AppProxy proxy;
    // This receiver is connected first, so it runs first. Its nested perform emits requested again
    // before the second receiver has seen showSettings.
    QObject::connect(&proxy, &app::AppProxy::requested, &proxy, [&](const AppAction& action) {
        // As the coordinator does with an upload window that cannot open: it says so at once.
        if (action.kind() == AppAction::Kind::showSettings)
            proxy.perform(
                AppAction::displayFailure({QStringLiteral("Tarnvik couldn't open its settings"), {}}));
    });
    QList<AppAction::Kind> heard;
    QObject::connect(&proxy, &app::AppProxy::requested, &proxy,
        [&](const AppAction& action) { heard.append(action.kind()); });

    proxy.perform(AppAction::showSettings());

    // Trace: perform(showSettings) reaches receiver one, which performs displayFailure. That
    // nested emission reaches receiver two, which records displayFailure. Only then does the outer
    // emission reach receiver two with showSettings.
    EXPECT_EQ(
        heard, QList<AppAction::Kind>({AppAction::Kind::displayFailure, AppAction::Kind::showSettings}));
}

TEST(AppProxyTest, UpdateAvailabilityIsPublishedOnEveryAssignment)
{
    app::AppProxy proxy;
    QSignalSpy changes(&proxy, &app::AppProxy::updateAvailableChanged);

    proxy.setUpdateAvailable(true);
    // The second call repeats true yet still emits, so a count of two shows that no equality check
    // suppresses it.
    proxy.setUpdateAvailable(true);

    EXPECT_EQ(changes.size(), 2);
}
