/*
 * Character tests and string rewrites for showing and logging text. The single-character tests
 * compare against the header's constants, and isWhitespace(QChar) knows only its three characters,
 * while the text overload relies on QString trimming, which knows all Unicode white space.
 * collapsingWhitespace and escapingControlCharacters wrap an in-place or per-character pass. The
 * escape pass first checks containsControlCharacters, so text without control characters is copied
 * without the character loop.
 */
#include "Util/Strings.h"

#include <algorithm>

namespace tarnvik::util {

bool isWhitespace(QChar character)
{
    return std::find(whitespaceCharacters.begin(), whitespaceCharacters.end(), character)
        != whitespaceCharacters.end();
}

bool isSpace(QChar character)
{
    return character == space;
}
bool isNewline(QChar character)
{
    return character == newline;
}
bool isTab(QChar character)
{
    return character == tab;
}

bool isWhitespace(QStringView text)
{
    return text.trimmed().isEmpty();
}

void collapseWhitespace(QString& text)
{
    if (text.isEmpty())
        return;
    // The end spaces are noted before trimming because trimmed() also drops tabs and line feeds,
    // and only a plain space keeps one: "  a b  " becomes " a b ", and "\ta " becomes "a ".
    const bool leadingSpace = text.startsWith(space);
    const bool trailingSpace = text.endsWith(space);
    text = text.trimmed();
    // Text that trims to nothing, such as "\t\n", becomes a single space.
    if (text.isEmpty()) {
        text = space;
        return;
    }
    if (leadingSpace)
        text.prepend(space);
    if (trailingSpace)
        text.append(space);
}

QString collapsingWhitespace(QString text)
{
    collapseWhitespace(text);
    return text;
}

QString softTab(int width, QChar character)
{
    // A negative width gives the empty string.
    return QString(std::max(width, 0), character);
}

QString showingInvisibles(QString text)
{
    return text.replace(tab, QChar(0x2409))
        .replace(newline, QChar(0x2424))
        .replace(u'\r', QChar(0x240D))
        .replace(verticalTab, QChar(0x240B))
        .replace(space, QChar(0x2420));
}

bool isControlCharacter(QChar character)
{
    const char16_t code = character.unicode();
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029;
}

bool containsControlCharacters(QStringView text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar character) { return isControlCharacter(character); });
}

QString escapingControlCharacters(QStringView text)
{
    if (!containsControlCharacters(text))
        return text.toString();
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar character : text) {
        if (!isControlCharacter(character)) {
            escaped += character;
            continue;
        }
        switch (character.unicode()) {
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
            escaped += QStringLiteral("\\u{%1}").arg(character.unicode(), 0, 16);
        }
    }
    return escaped;
}

} // namespace tarnvik::util
