#include "Api/Models/DebugText.h"

namespace tarnvik::api {

QString optionalDebugText(const std::optional<QString>& text)
{
    if (!text)
        return QStringLiteral("nil");
    QString escaped;
    escaped.reserve(text->size());
    for (const QChar character : *text) {
        switch (character.unicode()) {
        case u'"':
            escaped += QLatin1StringView("\\\"");
            break;
        case u'\\':
            escaped += QLatin1StringView("\\\\");
            break;
        case u'\n':
            escaped += QLatin1StringView("\\n");
            break;
        case u'\r':
            escaped += QLatin1StringView("\\r");
            break;
        case u'\t':
            escaped += QLatin1StringView("\\t");
            break;
        default:
            if (character.unicode() < 0x20 || character.unicode() == 0x7f)
                escaped += QStringLiteral("\\u{%1}").arg(character.unicode(), 0, 16);
            else
                escaped += character;
        }
    }
    return QStringLiteral("Optional(\"%1\")").arg(escaped);
}

} // namespace tarnvik::api
