/*
 * Decides light or dark by comparing the lightness of the palette's window and window-text
 * colours. Application palette changes, seen through an event filter on the application object,
 * become the changed signal. QML and C++ share one instance.
 */
#include "UICore/Appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlEngine>

namespace tarnvik::uicore {

Appearance::Appearance(QObject* parent) : QObject(parent)
{
    // With no application object yet, no filter is installed and changed is never emitted.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool Appearance::isDark(const QPalette& palette)
{
    // Example: a window colour of lightness 30 under text of lightness 220 counts as dark; equal
    // lightness counts as light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool Appearance::isDarkNow()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && isDark(QGuiApplication::palette());
}

Appearance& Appearance::shared()
{
    // Made on first call and parented to the application; made before the application exists, it
    // has no parent and no filter.
    static Appearance* instance = new Appearance(QCoreApplication::instance());
    return *instance;
}

Appearance* Appearance::create(QQmlEngine*, QJSEngine*)
{
    // Keeps the QML engine from taking ownership of the shared instance and deleting it.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event)
{
    // Only the application's own palette change counts.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        emit changed();
    return QObject::eventFilter(watched, event);
}

} // namespace tarnvik::uicore
