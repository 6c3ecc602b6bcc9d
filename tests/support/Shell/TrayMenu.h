#pragma once

#include <QString>

class QMenu;

namespace tarnvik::app {
class AppCoordinator;
} // namespace tarnvik::app

namespace tarnvik::testing {

// The shown menu; null when there is none.
QMenu* openMenu();

// Opens the program's tray menu with real clicks on its icon, made again where the tray host moved the
// icon to; false when the icon never reached the tray or the menu never showed.
bool openTrayMenu(app::AppCoordinator& coordinator);

// Opens the tray menu, unless it is open already, and clicks the item with this title.
bool chooseFromTray(app::AppCoordinator& coordinator, const QString& title);

} // namespace tarnvik::testing
