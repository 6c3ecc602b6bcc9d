/*
 * Forwards a QML call to close() into the function the window conventions gave it when they built
 * this closer.
 */
#include "Tarnvik/WindowKit/WindowCloser.h"

namespace tarnvik::app {

WindowCloser::WindowCloser(std::function<void()> close, QObject* parent)
    : QObject(parent), m_close(std::move(close))
{
}

void WindowCloser::close() const
{
    m_close();
}

} // namespace tarnvik::app
