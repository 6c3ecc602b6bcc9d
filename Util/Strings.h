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

} // namespace tarnvik::util
