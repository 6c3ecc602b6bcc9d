/*
 * Serves the emoji palette as a list model over one static list read once from the program's
 * resources. Each change of category or search text rebuilds the rows, which point into that
 * static list, and announces the new count. Categories are derived from the list itself, so their
 * order is the list's order.
 */
#include "Recorder/CanvasViews/EmojiCatalog.h"

#include "Util/Observable.h"

#include <QFile>

namespace tarnvik::recorder {

EmojiCatalog::EmojiCatalog(QObject* parent) : QAbstractListModel(parent)
{
    // Filtering at construction fills the rows for category 0 before any view asks.
    filter();
}

const QList<EmojiCatalog::Entry>& EmojiCatalog::entries()
{
    // Read once on first use; C++ guarantees this initialisation runs only once even when several
    // threads reach it.
    static const QList<Entry> all = [] {
        QFile file(QStringLiteral(":/qt/qml/Tarnvik/Recorder/CanvasViews/resources/emoji.tsv"));
        // The list is part of the program; without it the palette is empty rather than the program gone.
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : QList<Entry>();
    }();
    return all;
}

QList<EmojiCatalog::Entry> EmojiCatalog::parse(const QByteArray& list)
{
    QList<Entry> parsed;
    for (const QByteArray& line : list.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A line needs exactly three tab-separated fields, category, emoji and name, with a
        // non-empty emoji; blank lines, such as one after a final newline, are skipped.
        if (fields.size() != 3 || fields[1].isEmpty())
            continue;
        parsed.append(
            {QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
    }
    return parsed;
}

QStringList EmojiCatalog::categories() const
{
    QStringList names;
    // A category name is added whenever it differs from the one before, so the list's grouping
    // gives the order.
    for (const Entry& entry : entries())
        if (names.isEmpty() || names.constLast() != entry.category)
            names.append(entry.category);
    return names;
}

void EmojiCatalog::setCategory(int category)
{
    // filter() runs even when the value did not change, resetting the model again.
    util::publish(this, m_category, category, &EmojiCatalog::categoryChanged);
    filter();
}

void EmojiCatalog::setSearchText(const QString& searchText)
{
    util::publish(this, m_searchText, searchText, &EmojiCatalog::searchTextChanged);
    filter();
}

void EmojiCatalog::filter()
{
    const QStringList words = m_searchText.simplified().toLower().split(u' ', Qt::SkipEmptyParts);
    // An index outside the categories gives an empty name, which matches no entry, so the rows are
    // empty.
    const QString category = categories().value(m_category);
    beginResetModel();
    m_rows.clear();
    for (const Entry& entry : entries()) {
        // While searching, the category is ignored: "cat face" gives the words "cat" and "face",
        // and an entry's name must contain both.
        const bool matches = words.isEmpty()
            ? entry.category == category
            : std::all_of(words.begin(), words.end(),
                [&](const QString& word) { return entry.name.contains(word, Qt::CaseInsensitive); });
        if (matches)
            m_rows.append(&entry);
    }
    endResetModel();
    emit countChanged(count());
}

QString EmojiCatalog::categoryEmoji(int category) const
{
    const QString name = categories().value(category);
    for (const Entry& entry : entries())
        if (entry.category == name)
            return entry.emoji;
    return {};
}

QString EmojiCatalog::emojiAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row]->emoji : QString();
}

int EmojiCatalog::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant EmojiCatalog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Entry& entry = *m_rows[index.row()];
    if (role == emojiRole)
        return entry.emoji;
    if (role == nameRole)
        return entry.name;
    return {};
}

QHash<int, QByteArray> EmojiCatalog::roleNames() const
{
    return {{emojiRole, "emoji"}, {nameRole, "name"}};
}

} // namespace tarnvik::recorder
