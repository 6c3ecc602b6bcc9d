/*
 * Fills two QML property maps. The colour map holds values resolved for the current appearance and
 * is refreshed on each palette change; the image map holds URLs set once when it is built.
 */
#include "UICore/ColorCatalog.h"

#include "UICore/Appearance.h"
#include "UICore/Colors.h"
#include "UICore/Images.h"

namespace tarnvik::uicore {

// Passing this as the derived object lets QQmlPropertyMap take the subclass's own meta-object.
ColorCatalog::ColorCatalog(QObject* parent) : QQmlPropertyMap(this, parent)
{
    refresh();
    // Refreshes on every palette change of the application, through the shared Appearance
    // instance.
    connect(&Appearance::shared(), &Appearance::changed, this, &ColorCatalog::refresh);
}

void ColorCatalog::refresh()
{
    // Each name's colour is read again, so the light or dark value matches the palette at this
    // moment.
    for (const QString& name : Colors::propertyNames())
        insert(name, Colors::named(Colors::assetName(name)));
}

ImageCatalog::ImageCatalog(QObject* parent) : QQmlPropertyMap(this, parent)
{
    // Image URLs do not depend on the appearance, so they are inserted once here.
    for (const QString& name : Images::propertyNames())
        insert(name, Images::url(Images::assetName(name)));
}

QUrl ImageCatalog::symbol(const QString& systemName) const
{
    return SystemImages::url(systemName).value_or(QUrl());
}

} // namespace tarnvik::uicore
