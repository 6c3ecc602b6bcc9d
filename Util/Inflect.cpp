/*
 * English pluralization of counted words: a fixed form for person, an added "s" for the rest,
 * chosen by count.
 */
#include "Util/Inflect.h"

namespace tarnvik::util {

QString Inflect::pluralize(const QString& word)
{
    // Only these two exact spellings are irregular; "PERSON" becomes "PERSONs".
    if (word == QLatin1StringView("person"))
        return QStringLiteral("people");
    if (word == QLatin1StringView("Person"))
        return QStringLiteral("People");
    return word + u's';
}

QString Inflect::pluralize(const QString& word, qint64 count)
{
    return count == 1 ? word : pluralize(word);
}

QString Inflect::pluralizeWithLeadingCount(const QString& word, qint64 count)
{
    return QString::number(count) + u' ' + pluralize(word, count);
}

} // namespace tarnvik::util
