#pragma once

#include "Platform/Desktop/StatusItem.h"

#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace tarnvik::platform {

// The status item as an icon in the desktop's tray (XEmbed or StatusNotifierItem, whichever Qt finds)
// with a context menu. A left click opens the menu too, as the menu is the icon's only purpose.
// Needs a QApplication.
class TrayStatusItem final : public StatusItem {
    Q_OBJECT

public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    void setImage(const QString& imageName) override;
    void setMenu(const Menu& menu) override;
    Menu menu() const override { return m_menu; }
    void performClick() override;
    bool isInTray() const override;
    bool isMenuOpen() const override;

    // Where the icon is on screen; empty while it is not in a tray.
    QRect iconGeometry() const;

private:
    void popUpMenu();

    Menu m_menu;
    std::unique_ptr<QMenu> m_menuWidget;
    QSystemTrayIcon m_tray;
};

} // namespace tarnvik::platform
