/*
 * Builds menu entries and renders a menu as plain text lines.
 */
#include "Platform/Desktop/StatusItem.h"

namespace tarnvik::platform {

MenuItem MenuItem::action(QString title, QString identifier, QString imageName)
{
    // Aggregate order is kind, title, imageName, identifier, so the last two arguments are swapped
    // relative to the factory's parameters.
    return MenuItem {Kind::action, std::move(title), std::move(imageName), std::move(identifier)};
}

MenuItem MenuItem::separator()
{
    return MenuItem {Kind::separator, {}, {}, {}};
}

QStringList Menu::outline() const
{
    QStringList lines;
    for (const MenuItem& item : items)
        lines.append(item.kind == MenuItem::Kind::separator ? QStringLiteral("-") : item.title);
    return lines;
}

} // namespace tarnvik::platform
