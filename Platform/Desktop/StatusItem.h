#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace tarnvik::platform {

// One entry of the status item's menu.
struct MenuItem {
    enum class Kind {
        action = 1,
        separator,
    };

    Kind kind = Kind::action;
    QString title;
    // A named picture of the UI kit ("screen"); empty for none.
    QString imageName;
    // What the status item reports when the entry is chosen.
    QString identifier;

    static MenuItem action(QString title, QString identifier, QString imageName = {});
    static MenuItem separator();

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct Menu {
    QString title;
    QList<MenuItem> items;

    // The titles of the actions, with "-" for each separator.
    QStringList outline() const;

    friend bool operator==(const Menu&, const Menu&) = default;
};

// The application's one permanent piece of UI: an icon in the desktop's tray with a menu. Where the
// desktop has no tray host the menu is still reachable: it opens as a popup.
class StatusItem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A named picture of the UI kit.
    virtual void setImage(const QString& imageName) = 0;
    virtual void setMenu(const Menu& menu) = 0;
    virtual Menu menu() const = 0;
    // Opens the menu: below the tray icon, or as a popup when there is no tray host.
    virtual void performClick() = 0;
    // False when no tray host shows the icon, so the menu can only be opened as a popup.
    virtual bool isInTray() const = 0;
    virtual bool isMenuOpen() const = 0;

signals:
    // The user chose the menu entry with this identifier.
    void itemChosen(const QString& identifier);
};

} // namespace tarnvik::platform
