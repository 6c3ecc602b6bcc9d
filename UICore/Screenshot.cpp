/*
 * Grabs pictures of Qt Quick items. The item overload renders the item's whole window, maps the
 * wanted rectangle into scene coordinates, scales it by the grabbed image's device pixel ratio and
 * crops to it. The QML overload builds the component into an unshown window it owns, sizes the
 * item and passes it to the item overload before the window and object go out of scope. Each
 * failure prints an error line through noBitmap and yields nothing.
 */
#include "UICore/Screenshot.h"

#include "Util/StandardOutput.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace tarnvik::uicore {

namespace {

std::nullopt_t noBitmap(const QObject* view)
{
    QString description;
    // Formats the pointer as QDebug logs it, so a null or non-item view still gives readable text.
    QDebug(&description).nospace() << view;
    util::printLine(QStringLiteral("*** Error: no bitmap rep for view: ") + description);
    return std::nullopt;
}

} // namespace

std::optional<QImage> Screenshot::of(QQuickItem* item, std::optional<QRectF> rect)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    // An empty rectangle (no item, a zero-size item, or an empty rect passed in) stops here rather
    // than grabbing the window.
    const QRectF local = rect.value_or(item ? item->boundingRect() : QRectF());
    if (!window || local.isEmpty())
        return noBitmap(item);
    const QImage whole = window->grabWindow();
    if (whole.isNull())
        return noBitmap(item);
    const qreal ratio = whole.devicePixelRatio();
    const QRectF inWindow = item->mapRectToScene(local);
    // Scene coordinates are logical pixels and the grab is in device pixels, so each edge is
    // scaled and rounded: at ratio 2, (10.3, 5) sized 40×20 becomes (21, 10) sized 80×40.
    const QRect pixels(qRound(inWindow.x() * ratio), qRound(inWindow.y() * ratio),
        qRound(inWindow.width() * ratio), qRound(inWindow.height() * ratio));
    QImage part = whole.copy(pixels);
    part.setDevicePixelRatio(ratio);
    return part;
}

std::optional<QImage> Screenshot::of(
    QQmlEngine& engine, const QUrl& url, const QSizeF& size, const QVariantMap& initialProperties)
{
    QQmlComponent component(&engine, url);
    // Declared before the object, so the object is destroyed first, while its parent item still
    // exists.
    QQuickWindow window;
    window.resize(size.toSize());
    std::unique_ptr<QObject> object(component.createWithInitialProperties(initialProperties));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        qWarning().noquote() << "Screenshot: cannot make a view from" << url.toString()
                             << component.errorString();
        return noBitmap(object.get());
    }
    // Parenting into the content item is what gives item->window() a value in the other overload.
    item->setParentItem(window.contentItem());
    item->setSize(size);
    return of(item);
}

} // namespace tarnvik::uicore
