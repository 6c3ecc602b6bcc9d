/*
 * Walks the path one step at a time, either a key or a "[n]" index, by recursion. At each level it
 * copies the object or array, edits the child, and returns the rebuilt copy, so the input is never
 * changed.
 */
#include "tests/support/JsonEdits.h"

#include <QJsonArray>

namespace tarnvik::testing {

QJsonValue edited(const QJsonValue& value, QStringView path, const QJsonValue& replacement)
{
    const qsizetype dot = path.indexOf(u'.');
    const qsizetype bracket = path.indexOf(u'[');
    // A step starting with '[' indexes an array. For example, "[0].id" takes element 0 and goes on
    // with "id".
    if (bracket == 0) {
        const qsizetype close = path.indexOf(u']');
        const int index = path.mid(1, close - 1).toInt();
        QStringView rest = path.mid(close + 1);
        if (rest.startsWith(u'.'))
            rest = rest.mid(1);
        QJsonArray array = value.toArray();
        array.replace(index, rest.isEmpty() ? replacement : edited(array.at(index), rest, replacement));
        return array;
    }
    // The key ends at whichever of '.' or '[' comes first. For example, "nodes[0].id" gives the
    // key "nodes" and the rest "[0].id".
    qsizetype end = path.size();
    if (dot >= 0)
        end = dot;
    if (bracket >= 0 && bracket < end)
        end = bracket;
    const QString key = path.left(end).toString();
    QStringView rest = path.mid(end);
    if (rest.startsWith(u'.'))
        rest = rest.mid(1);
    QJsonObject object = value.toObject();
    // Only the last step removes on undefined. A missing key on the way comes back undefined, and
    // toObject() turns it into an empty object that is then filled.
    if (!rest.isEmpty())
        object.insert(key, edited(object.value(key), rest, replacement));
    else if (replacement.isUndefined())
        object.remove(key);
    else
        object.insert(key, replacement);
    return object;
}

QJsonObject edited(const QJsonObject& object, QStringView path, const QJsonValue& replacement)
{
    return edited(QJsonValue(object), path, replacement).toObject();
}

} // namespace tarnvik::testing
