/*
 * Drives the tray menu as a user does. It waits until the status item sits in the tray with a
 * valid icon geometry, clicks the icon's centre until a menu shows, then clicks an action at its
 * on-screen centre. The shown menu is found among Qt's top-level widgets, not through the status
 * item.
 */
#include "tests/support/Shell/TrayMenu.h"

#include "Platform/Desktop/TrayStatusItem.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace std::chrono_literals;

namespace tarnvik::testing {

QMenu* openMenu()
{
    // The first visible QMenu in top-level widget order wins.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

bool openTrayMenu(app::AppCoordinator& coordinator)
{
    // A status item of any other type fails the same way as an icon that never reaches the tray.
    auto* item = qobject_cast<platform::TrayStatusItem*>(coordinator.statusMenu().statusItem());
    if (!item || !waitFor([&] { return item->isInTray() && item->iconGeometry().isValid(); }))
        return false;
    // At most five clicks, each waiting up to 3 s. The geometry is read again for every click
    // because the tray host may move the icon.
    for (int attempt = 0; attempt < 5 && !openMenu(); ++attempt) {
        clickAt(item->iconGeometry().center());
        waitFor([] { return openMenu() != nullptr; }, 3s);
    }
    return openMenu() != nullptr;
}

bool chooseFromTray(app::AppCoordinator& coordinator, const QString& title)
{
    if (!openMenu() && !openTrayMenu(coordinator))
        return false;
    QMenu* menu = openMenu();
    for (QAction* action : menu->actions()) {
        // Titles must match exactly, and the first matching action is clicked.
        if (action->text() == title)
            return clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
    }
    return false;
}

} // namespace tarnvik::testing
