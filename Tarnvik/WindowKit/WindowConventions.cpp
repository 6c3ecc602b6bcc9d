/*
 * Gives each window the application icon and a CloseKeys.qml item. The item is built in the
 * window's own engine and receives a WindowCloser that wraps the close function. It is also told
 * whether Escape closes this kind of window.
 */
#include "Tarnvik/WindowKit/WindowConventions.h"

#include "Tarnvik/Logging.h"
#include "Tarnvik/WindowKit/WindowCloser.h"
#include "UICore/Images.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>

namespace tarnvik::app {

namespace {

bool closesOnEscape(WindowKind kind)
{
    switch (kind) {
    case WindowKind::settings:
    case WindowKind::signIn:
        return true;
    case WindowKind::canvas:
    case WindowKind::upload:
        return false;
    }
    // Reached only for a value outside the listed kinds; such a window does not close on Escape.
    return false;
}

} // namespace

QIcon applicationIcon()
{
    return uicore::Images::icon();
}

void applyWindowConventions(QQuickView& window, WindowKind kind, std::function<void()> close)
{
    window.setIcon(applicationIcon());
    QQmlComponent component(
        window.engine(), QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/WindowKit/CloseKeys.qml")));
    // Parented to the window, so the closer lives as long as the window, whether or not the keys
    // item is made.
    auto* closer = new WindowCloser(std::move(close), &window);
    auto* keys = qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("closer"), QVariant::fromValue(closer)},
            {QStringLiteral("escapeCloses"), closesOnEscape(kind)}}));
    // A failed build leaves the window with its icon but no close keys; the error is logged, not
    // raised.
    if (!keys) {
        logger().error(QStringLiteral("making the close keys: ") + component.errorString());
        return;
    }
    // The QObject parent makes the window own and delete the item; the parent item puts it into
    // the window's scene.
    keys->setParent(&window);
    keys->setParentItem(window.contentItem());
}

} // namespace tarnvik::app
