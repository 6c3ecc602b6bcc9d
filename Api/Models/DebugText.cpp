/*
 * Writes texts for debug descriptions in a quoted, escaped form, with absent optionals shown as
 * nil.
 */
#include "Api/Models/DebugText.h"

#include "Util/Strings.h"

namespace tarnvik::api {

QString quotedDebugText(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled before quotation marks are escaped; in the other order the backslash
    // added before each quotation mark would be doubled too.
    escaped.replace(u'\\', QLatin1StringView("\\\\"));
    escaped.replace(u'"', QLatin1StringView("\\\""));
    return u'"' + util::escapingControlCharacters(escaped) + u'"';
}

QString optionalDebugText(const std::optional<QString>& text)
{
    if (!text)
        return QStringLiteral("nil");
    return QStringLiteral("Optional(%1)").arg(quotedDebugText(*text));
}

} // namespace tarnvik::api
