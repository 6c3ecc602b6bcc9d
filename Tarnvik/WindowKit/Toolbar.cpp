/*
 * Keeps a toolbar's ordered item identifiers. Each change builds a whole new list, then hands it
 * to publish.
 */
#include "Tarnvik/WindowKit/Toolbar.h"

#include "Tarnvik/Logging.h"
#include "Util/Observable.h"

namespace tarnvik::app {

Toolbar::Toolbar(QString identifier, QObject* parent) : QObject(parent), m_identifier(std::move(identifier))
{
}

bool Toolbar::isSpace(const QString& identifier)
{
    return identifier == flexibleSpaceIdentifier || identifier == spaceIdentifier;
}

void Toolbar::setItems(const QStringList& identifiers)
{
    QStringList items;
    // Walking backwards keeps each item other than a space at its last place: [a, space, b, a,
    // space] becomes [space, b, a, space].
    for (auto identifier = identifiers.crbegin(); identifier != identifiers.crend(); ++identifier) {
        if (isSpace(*identifier) || !items.contains(*identifier))
            items.prepend(*identifier);
    }
    publish(std::move(items));
}

void Toolbar::appendItems(const QStringList& identifiers)
{
    QStringList items = m_items;
    for (const QString& identifier : identifiers) {
        if (!items.contains(identifier))
            items.append(identifier);
    }
    publish(std::move(items));
}

void Toolbar::removeItems(const QStringList& identifiers)
{
    QStringList items = m_items;
    for (const QString& identifier : identifiers) {
        // removeOne drops only the first match, so removing two spaces needs the identifier listed
        // twice.
        if (!items.removeOne(identifier))
            logger().debug(QStringLiteral("No item found in toolbar with identifier: ") + identifier);
    }
    publish(std::move(items));
}

void Toolbar::publish(QStringList items)
{
    util::publish(this, m_items, std::move(items), &Toolbar::itemIdentifiersChanged);
}

} // namespace tarnvik::app
