/*
 * Tests StatusMenu against a fake status item. The fixture's factory gives the menu a
 * FakeStatusItem and keeps a guarded pointer to it, and the handler records every action the menu
 * sends. Choosing an entry by identifier on the fake item shows which action that entry maps to.
 * The item's menu and image show what setup built for a signed-in or signed-out session.
 */
#include "Tarnvik/Shell/StatusMenu.h"

#include "tests/support/FakeStatusItem.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Shell/FakeAuth.h"

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::AppAction;
using app::SessionAction;

namespace {

struct MenuFixture {
    // QPointer turns null if the menu destroys the item. It is also null until setup calls the
    // factory.
    QPointer<support::FakeStatusItem> item;
    // The menu owns the item it is given; the fixture keeps only the guarded raw pointer.
    app::StatusMenu menu {[this]() -> std::unique_ptr<platform::StatusItem> {
                              auto made = std::make_unique<support::FakeStatusItem>();
                              item = made.get();
                              return made;
                          },
        nullptr};
    QList<AppAction> sent;

    MenuFixture()
    {
        // Set after construction because the lambda captures this; nullptr was passed as the
        // handler at construction.
        menu.handler = [this](const AppAction& action) { sent.append(action); };
    }
};

} // namespace

TEST(StatusMenuTest, EveryEntryBecomesItsAction)
{
    struct Case {
        const char* identifier;
        AppAction action;
    };
    const Case signedIn[] = {
        {"recordScreen", AppAction::session(SessionAction::recordScreen())},
        {"recordCanvas", AppAction::session(SessionAction::recordCanvas())},
        {"recordGif", AppAction::session(SessionAction::recordGif())},
        {"uploadFile", AppAction::session(SessionAction::selectFile())},
        {"checkForUpdates", AppAction::checkForUpdates()},
        {"showSettings", AppAction::showSettings()},
        {"quit", AppAction::quit()},
    };
    MenuFixture fixture;
    fixture.menu.setSession(std::make_shared<support::FakeSession>());
    fixture.menu.setup();
    for (const Case& row : signedIn) {
        SCOPED_TRACE(row.identifier);
        fixture.sent.clear();
        // choose returns whether the identifier is an entry of the current menu.
        ASSERT_TRUE(fixture.item->choose(QString::fromLatin1(row.identifier)));
        ASSERT_EQ(fixture.sent.size(), 1);
        EXPECT_EQ(fixture.sent.first(), row.action);
    }

    // Clearing the session switches to the signed-out menu. There recordScreen is no entry, so
    // choose returns false.
    fixture.menu.setSession(nullptr);
    fixture.sent.clear();
    ASSERT_TRUE(fixture.item->choose(QStringLiteral("signIn")));
    EXPECT_EQ(fixture.sent, QList<AppAction>({AppAction::signIn()}));
    EXPECT_FALSE(fixture.item->choose(QStringLiteral("recordScreen")));
}

TEST(StatusMenuTest, ASessionSetBeforeSetupChangesNoMenuAndSetupBuildsTheMatchingOne)
{
    MenuFixture fixture;
    fixture.menu.setSession(std::make_shared<support::FakeSession>());
    // The factory has not run yet, so the guarded pointer is still null.
    EXPECT_FALSE(fixture.item);

    fixture.menu.setup();

    EXPECT_EQ(fixture.item->menu(), app::StatusMenu::signedInMenu());
    EXPECT_EQ(fixture.item->image, QStringLiteral("logo-status-item"));
}

TEST(StatusMenuTest, AChoiceWithoutAHandlerIsDropped)
{
    MenuFixture fixture;
    fixture.menu.handler = nullptr;
    fixture.menu.setup();

    // The entry exists, so choose succeeds, but with no handler nothing is recorded.
    EXPECT_TRUE(fixture.item->choose(QStringLiteral("quit")));
    EXPECT_TRUE(fixture.sent.isEmpty());
}
