#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// The emoji the palette offers, from the list made of the Unicode emoji data
// (scripts/generate-emoji-list): rows with the roles "emoji" and "name" for the chosen category, or,
// while there is search text, for every emoji whose name holds each of its words (case ignored), in
// the list's order. Main thread only.
class EmojiCatalog : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The groups of the list in order: "Smileys & Emotion", "People & Body", …
    Q_PROPERTY(QStringList categories READ categories CONSTANT)
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        emojiRole = Qt::UserRole + 1,
        nameRole,
    };

    struct Entry {
        QString category;
        QString emoji;
        QString name;
    };

    explicit EmojiCatalog(QObject* parent = nullptr);

    // Every emoji of the list, read once from the program's resources.
    static const QList<Entry>& entries();
    // The entries of a list in the generator's form; malformed lines are left out.
    static QList<Entry> parse(const QByteArray& list);

    QStringList categories() const;
    int category() const { return m_category; }
    void setCategory(int category);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& searchText);
    int count() const { return int(m_rows.size()); }
    // The first emoji of a category, which stands for it; "" for no category.
    Q_INVOKABLE QString categoryEmoji(int category) const;
    // The emoji of a row, "" outside the rows.
    Q_INVOKABLE QString emojiAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void categoryChanged(int category);
    void searchTextChanged(const QString& searchText);
    void countChanged(int count);

private:
    void filter();

    int m_category = 0;
    QString m_searchText;
    QList<const Entry*> m_rows;
};

} // namespace tarnvik::recorder
