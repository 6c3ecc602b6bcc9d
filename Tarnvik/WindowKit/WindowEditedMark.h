#pragma once

#include <QString>

class QWindow;

namespace tarnvik::app {

// A window's edited mark: its title's modified sign, as Qt's widgets write it (QWindow has no
// modified state of its own). The title holds the placeholder "[*]" where the sign goes: "Canvas[*]"
// shows as "Canvas*" while the window holds changes and as "Canvas" otherwise; "[*][*]" shows a
// "[*]" of its own. Main thread only.
class WindowEditedMark {
public:
    // Gives the window the title, without the mark.
    WindowEditedMark(QWindow& window, QString title);

    bool isEdited() const { return m_isEdited; }
    void setEdited(bool edited);

    // The title as the window shows it.
    static QString shownTitle(const QString& title, bool edited);

private:
    QWindow& m_window;
    const QString m_title;
    bool m_isEdited = false;
};

} // namespace tarnvik::app
