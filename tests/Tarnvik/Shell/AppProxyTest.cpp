#include "Tarnvik/Shell/AppProxy.h"

#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
using app::AppAction;

TEST(AppProxyTest, EveryAssignmentIsDeliveredAtOnceAlsoTheSameActionTwice)
{
    app::AppProxy proxy;
    QList<AppAction> received;
    QObject::connect(
        &proxy, &app::AppProxy::actionChanged, &proxy,
        [&](const std::optional<AppAction>& action) { received.append(*action); }, Qt::DirectConnection);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(proxy.action());

    proxy.setAction(AppAction::showMainMenu());
    proxy.setAction(AppAction::showMainMenu());

    EXPECT_EQ(received, QList<AppAction>({AppAction::showMainMenu(), AppAction::showMainMenu()}));
    EXPECT_EQ(proxy.action(), AppAction::showMainMenu());
}

TEST(AppProxyTest, EverySubscriberHearsAnActionAlsoWhenAnEarlierOneSendsAnotherMeanwhile)
{
    app::AppProxy proxy;
    QObject::connect(
        &proxy, &app::AppProxy::actionChanged, &proxy, [&](const std::optional<AppAction>& action) {
            // As the coordinator does with an upload window that cannot open: it says so at once.
            if (action->kind() == AppAction::Kind::showSettings)
                proxy.setAction(
                    AppAction::displayFailure({QStringLiteral("Tarnvik couldn't open its settings"), {}}));
        });
    QList<AppAction::Kind> heard;
    QObject::connect(&proxy, &app::AppProxy::actionChanged, &proxy,
        [&](const std::optional<AppAction>& action) { heard.append(action->kind()); });

    proxy.setAction(AppAction::showSettings());

    EXPECT_EQ(
        heard, QList<AppAction::Kind>({AppAction::Kind::displayFailure, AppAction::Kind::showSettings}));
    EXPECT_EQ(proxy.action()->kind(), AppAction::Kind::displayFailure);
}

TEST(AppProxyTest, UpdateAvailabilityIsPublishedOnEveryAssignment)
{
    app::AppProxy proxy;
    QSignalSpy changes(&proxy, &app::AppProxy::updateAvailableChanged);

    proxy.setUpdateAvailable(true);
    proxy.setUpdateAvailable(true);

    EXPECT_EQ(changes.size(), 2);
}
