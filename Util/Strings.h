#pragma once

#include <QChar>
#include <QString>

#include <array>

namespace tarnvik::util {

inline constexpr QChar newline {u'\n'};
inline constexpr QChar tab {u'\t'};
inline constexpr QChar space {u' '};
inline constexpr QChar verticalTab {u'\v'};
inline constexpr QChar nonBreakingSpace {u'\u00A0'};

// The three characters the text editors treat as white space; a carriage return or a vertical tab is
// not one of them.
inline constexpr std::array<QChar, 3> whitespaceCharacters {newline, tab, space};

bool isWhitespace(QChar character);
bool isSpace(QChar character);
bool isNewline(QChar character);
bool isTab(QChar character);

// True when nothing but Unicode white space and new lines is left after trimming; also for "".
bool isWhitespace(QStringView text);

// Trims both ends, keeping one space at an end that began or ended with a space; a text of nothing but
// white space becomes one space; the empty text stays empty. Inner runs are left alone.
void collapseWhitespace(QString& text);
QString collapsingWhitespace(QString text);

QString softTab(int width, QChar character = space);

// Tabs, line feeds, carriage returns, vertical tabs and spaces as visible control pictures.
QString showingInvisibles(QString text);

// Whether the character is a control character (C0, DEL, C1) or a Unicode line or paragraph separator:
// one that can end a line, or hide what follows, where text is shown.
bool isControlCharacter(QChar character);
bool containsControlCharacters(QStringView text);
// The text with every control character written out: "\n", "\r", "\t", and "\u{…}" (hexadecimal) for
// the others, so that text from outside stays on one line of a log and shows what it holds. Backslashes
// are left as they are.
QString escapingControlCharacters(QStringView text);

} // namespace tarnvik::util
