#pragma once

#include "Platform/Desktop/StatusItem.h"
#include "Platform/Desktop/TrayPanelColors.h"

#include <QSystemTrayIcon>

#include <memory>

class QMenu;

namespace tarnvik::platform {

// The status item as an icon in the desktop's tray (XEmbed or StatusNotifierItem, whichever Qt finds)
// with a context menu and the program's name as its tooltip. A left click opens the menu too, as the
// menu is the icon's only purpose; the menu drops from the icon without covering it, so that a second
// click on the icon closes it, as a tray menu does, instead of choosing its first item. A picture with
// a light and a dark form ("<name>-light", "<name>-dark") shows the form that suits the panel's colour
// scheme where the desktop states it, and the picture itself where it does not. Needs a QApplication.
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
    // Where a menu of this size opens for the icon: below it, or above it where the screen has no room
    // below (a panel at the bottom), kept inside the screen sideways.
    static QPoint menuPosition(const QRect& icon, const QSize& menu, const QRect& screen);
    // The named picture the icon shows now, and its tooltip.
    const QString& shownImageName() const { return m_shownImageName; }
    QString toolTip() const { return m_tray.toolTip(); }

private:
    void popUpMenu();
    void showImage();

    TrayPanelColors m_panelColors;
    QString m_imageName;
    QString m_shownImageName;
    Menu m_menu;
    std::unique_ptr<QMenu> m_menuWidget;
    QSystemTrayIcon m_tray;
};

} // namespace tarnvik::platform
