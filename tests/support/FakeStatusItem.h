#pragma once

#include "Platform/Desktop/StatusItem.h"

namespace tarnvik::testing {

// A status item that keeps its picture and menu and counts clicks; the test chooses entries.
class FakeStatusItem final : public platform::StatusItem {
    Q_OBJECT

public:
    using StatusItem::StatusItem;

    void setImage(const QString& imageName) override { image = imageName; }
    void setMenu(const platform::Menu& menu) override { m_menu = menu; }
    platform::Menu menu() const override { return m_menu; }
    void performClick() override;
    bool isInTray() const override { return inTray; }
    bool isMenuOpen() const override { return menuOpen; }

    // Chooses the entry with this identifier, as the user would; false when the menu has none.
    bool choose(const QString& identifier);

    QString image;
    bool inTray = true;
    bool menuOpen = false;
    int clickCount = 0;

private:
    platform::Menu m_menu;
};

} // namespace tarnvik::testing
