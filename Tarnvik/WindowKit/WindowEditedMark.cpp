/*
 * Keeps a window's title in step with its edited flag by passing the stored title through
 * shownTitle each time the flag is set.
 */
#include "Tarnvik/WindowKit/WindowEditedMark.h"

#include <QWindow>

namespace tarnvik::app {

WindowEditedMark::WindowEditedMark(QWindow& window, QString title)
    : m_window(window), m_title(std::move(title))
{
    m_window.setTitle(shownTitle(m_title, m_isEdited));
}

void WindowEditedMark::setEdited(bool edited)
{
    m_isEdited = edited;
    m_window.setTitle(shownTitle(m_title, m_isEdited));
}

QString WindowEditedMark::shownTitle(const QString& title, bool edited)
{
    static const QString placeholder = QStringLiteral("[*]");
    QString shown = title;
    qsizetype index = shown.indexOf(placeholder);
    while (index != -1) {
        // In a run of placeholders the pairs stand for themselves; an odd one out is the mark.
        qsizetype end = index;
        while (QStringView(shown).mid(end).startsWith(placeholder))
            end += placeholder.size();
        // Example: "A[*][*][*]" has a run of three. The last placeholder becomes "*" (or nothing),
        // giving "A[*][*]*", and end is moved back by the change in length, so the search resumes
        // after the mark.
        if ((end - index) / placeholder.size() % 2 != 0) {
            const QString mark = edited ? QStringLiteral("*") : QString();
            shown.replace(end - placeholder.size(), placeholder.size(), mark);
            end += mark.size() - placeholder.size();
        }
        index = shown.indexOf(placeholder, end);
    }
    // Each remaining pair collapses into one literal "[*]", so the example ends as "A[*]*".
    return shown.replace(placeholder + placeholder, placeholder);
}

} // namespace tarnvik::app
