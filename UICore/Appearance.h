#pragma once

#include <QObject>
#include <QPalette>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tarnvik::uicore {

// Light or dark, as the desktop's palette shows it: Qt 6.4 has no colour-scheme API, so a window
// background darker than its text means a dark desktop.
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)

public:
    explicit Appearance(QObject* parent = nullptr);

    static bool isDark(const QPalette& palette);
    // The application's palette; light when there is no GUI application.
    static bool isDarkNow();

    bool isDark() const { return isDarkNow(); }

    // The one instance, which notifies when the application's palette changes.
    static Appearance& shared();
    static Appearance* create(QQmlEngine*, QJSEngine*);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarnvik::uicore
