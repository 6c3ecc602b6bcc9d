#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarnvik::app {

// The items of a window's toolbar, by identifier, in the order they show; the window's view draws them
// from `itemIdentifiers`. Every hosting window controller has one (identifier "TOOLBAR"), shown only by
// the windows whose views ask for it. Main thread only; every change is published.
class Toolbar : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(QStringList itemIdentifiers READ itemIdentifiers NOTIFY itemIdentifiersChanged)

public:
    // Spaces between items; they may show more than once.
    static inline const QString flexibleSpaceIdentifier = QStringLiteral("flexibleSpace");
    static inline const QString spaceIdentifier = QStringLiteral("space");

    explicit Toolbar(QString identifier, QObject* parent = nullptr);

    const QString& identifier() const { return m_identifier; }
    const QStringList& itemIdentifiers() const { return m_items; }

    // Shows exactly these items in this order; an item other than a space that the list repeats shows
    // once, at its last place.
    void setItems(const QStringList& identifiers);
    // Adds at the end each item not shown yet; items already shown, spaces included, stay where they are.
    void appendItems(const QStringList& identifiers);
    // Removes the first item with each identifier; one that no item has is logged and passed over.
    void removeItems(const QStringList& identifiers);

signals:
    void itemIdentifiersChanged(const QStringList& itemIdentifiers);

private:
    static bool isSpace(const QString& identifier);
    void publish(QStringList items);

    QString m_identifier;
    QStringList m_items;
};

} // namespace tarnvik::app
