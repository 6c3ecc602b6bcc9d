/*
 * Wraps a QSystemTrayIcon with a QMenu it owns, and repaints the icon whenever TrayPanelColors
 * reports a new scheme. It opens the menu itself on a left click or performClick. popUpMenu places
 * the menu through iconGeometry, which asks the X server where the embedded tray window is and
 * falls back to Qt's geometry, and then through menuPosition. With no tray host, the menu opens
 * near the top right of the primary screen. setMenu rebuilds the widget from a Menu and keeps that
 * Menu for menu().
 */
#include "Platform/Desktop/TrayStatusItem.h"

#include "UICore/Images.h"
#include "Util/UniqueHandle.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace tarnvik::platform {

namespace {

// Where the X11 tray window is on screen. Qt knows its size but not its place: the tray host
// reparented it, so Qt's own geometry is relative to the host's window.
std::optional<QRect> embeddedIconGeometry()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        // Only the tray icon's own top-level widget with a native window is used; the first one
        // found answers.
        if (!widget->inherits("QSystemTrayIconSys") || !widget->windowHandle())
            continue;
        xcb_connection_t* connection = x11->connection();
        const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_window_t(widget->windowHandle()->winId());
        const util::UniqueHandle<xcb_translate_coordinates_reply_t, std::free> reply(
            xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, window, root->root, 0, 0), nullptr));
        if (!reply)
            return std::nullopt;
        return QRect(QPoint(reply->dst_x, reply->dst_y), widget->size());
    }
    return std::nullopt;
}

} // namespace

TrayStatusItem::TrayStatusItem(QObject* parent) : StatusItem(parent), m_menuWidget(std::make_unique<QMenu>())
{
    m_tray.setContextMenu(m_menuWidget.get());
    m_tray.setToolTip(QGuiApplication::applicationDisplayName());
    // Before setImage there is no name to show, so a scheme change alone sets no icon.
    connect(&m_panelColors, &TrayPanelColors::schemeChanged, this, [this] {
        if (!m_imageName.isEmpty())
            showImage();
    });
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the left click; the right click already opens the context menu.
        if (reason == QSystemTrayIcon::Trigger)
            popUpMenu();
    });
}

TrayStatusItem::~TrayStatusItem()
{
    // The tray must let go of the menu before the menu goes.
    m_tray.setContextMenu(nullptr);
    m_tray.hide();
}

void TrayStatusItem::setImage(const QString& imageName)
{
    m_imageName = imageName;
    showImage();
    m_tray.show();
}

void TrayStatusItem::showImage()
{
    QString form = m_imageName;
    switch (m_panelColors.scheme()) {
    case TrayPanelColors::Scheme::light:
        // A light panel wants dark icons: "tray" becomes "tray-dark", and plain "tray" is used
        // when that resource does not exist.
        form += QStringLiteral("-dark");
        break;
    case TrayPanelColors::Scheme::dark:
        form += QStringLiteral("-light");
        break;
    case TrayPanelColors::Scheme::unknown:
        break;
    }
    m_shownImageName = QFile::exists(uicore::Images::resourcePath(form)) ? form : m_imageName;
    m_tray.setIcon(uicore::Images::named(m_shownImageName));
}

void TrayStatusItem::setMenu(const Menu& menu)
{
    m_menu = menu;
    // clear() deletes the old actions, and their connections go with them.
    m_menuWidget->clear();
    m_menuWidget->setTitle(menu.title);
    for (const MenuItem& item : menu.items) {
        if (item.kind == MenuItem::Kind::separator) {
            m_menuWidget->addSeparator();
            continue;
        }
        QAction* action = m_menuWidget->addAction(item.title);
        if (!item.imageName.isEmpty())
            action->setIcon(uicore::Images::named(item.imageName));
        connect(action, &QAction::triggered, this,
            [this, identifier = item.identifier] { emit itemChosen(identifier); });
    }
}

void TrayStatusItem::performClick()
{
    popUpMenu();
}

bool TrayStatusItem::isInTray() const
{
    return QSystemTrayIcon::isSystemTrayAvailable() && m_tray.isVisible();
}

bool TrayStatusItem::isMenuOpen() const
{
    return m_menuWidget->isVisible();
}

QRect TrayStatusItem::iconGeometry() const
{
    if (!isInTray())
        return {};
    // Qt's own geometry is used when the X11 lookup gives nothing.
    return embeddedIconGeometry().value_or(m_tray.geometry());
}

QPoint TrayStatusItem::menuPosition(const QRect& icon, const QSize& menu, const QRect& screen)
{
    const int below = icon.bottom() + 1;
    // Icon at y 0–23 with a 200-tall menu on a 1080-tall screen: below is 24, and 224 ≤ 1080, so y
    // is 24. Icon at y 1056–1079: below is 1080, and 1280 > 1080, so y is 1056 − 200 = 856.
    const int y = below + menu.height() <= screen.bottom() + 1 ? below : icon.top() - menu.height();
    const int x =
        std::clamp(icon.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - menu.width()));
    return {x, y};
}

void TrayStatusItem::popUpMenu()
{
    // A menu that is already showing is not popped up again.
    if (m_menuWidget->isVisible())
        return;
    const QRect icon = iconGeometry();
    if (icon.isValid()) {
        const QScreen* screen = QGuiApplication::screenAt(icon.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // Without any screen, the icon's own rectangle serves as the bounds.
        m_menuWidget->popup(menuPosition(icon, m_menuWidget->sizeHint(), screen ? screen->geometry() : icon));
        return;
    }
    // No tray host: the top right corner of the main screen, where a tray menu would drop down.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(QCursor::pos(), QSize());
    const QSize size = m_menuWidget->sizeHint();
    // Eight pixels in from the right and top edges of the available area.
    m_menuWidget->popup(QPoint(area.right() - size.width() - 8, area.top() + 8));
}

} // namespace tarnvik::platform
