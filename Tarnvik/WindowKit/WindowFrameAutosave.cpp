/*
 * Restores a named window's saved frame from the user defaults when constructed, provided that
 * frame still overlaps a screen. An event filter on the window then writes its geometry back each
 * time it hides. The destructor writes it once more when the window is still visible. Frames are
 * stored under "WindowFrames/" followed by the name.
 */
#include "Tarnvik/WindowKit/WindowFrameAutosave.h"

#include "Tarnvik/AppServices/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tarnvik::app {

namespace {

bool touchesAScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
        [&](const QScreen* screen) { return screen->availableGeometry().intersects(frame); });
}

} // namespace

WindowFrameAutosave::WindowFrameAutosave(QWindow& window, QString name)
    : m_window(window), m_name(std::move(name))
{
    // A frame is applied only when one is stored and it overlaps the available area of at least
    // one current screen; otherwise the window keeps its geometry.
    if (const std::optional<QRect> frame = savedFrame(m_name); frame && touchesAScreen(*frame))
        m_window.setGeometry(*frame);
    m_window.installEventFilter(this);
}

WindowFrameAutosave::~WindowFrameAutosave()
{
    m_window.removeEventFilter(this);
    // This covers a window still shown when the autosave ends; a hidden one was already saved by
    // its Hide event.
    if (m_window.isVisible())
        save();
}

QString WindowFrameAutosave::key(const QString& name)
{
    return QStringLiteral("WindowFrames/") + name;
}

std::optional<QRect> WindowFrameAutosave::savedFrame(const QString& name)
{
    const QVariant value = standardUserDefaults()->value(key(name));
    // A stored value that cannot convert to a rectangle, or a rectangle of zero width or height,
    // counts as no saved frame.
    if (!value.canConvert<QRect>())
        return std::nullopt;
    const QRect frame = value.toRect();
    if (frame.isEmpty())
        return std::nullopt;
    return frame;
}

bool WindowFrameAutosave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Hide)
        save();
    // The event is never consumed, so the window still handles its own Hide.
    return QObject::eventFilter(watched, event);
}

void WindowFrameAutosave::save() const
{
    standardUserDefaults()->setValue(key(m_name), m_window.geometry());
}

} // namespace tarnvik::app
