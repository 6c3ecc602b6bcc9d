/*
 * Keeps the owner's list of shared controller handles. Removal matches by address, and closing all
 * works on a snapshot of the list.
 */
#include "Tarnvik/WindowKit/WindowCoordinating.h"

namespace tarnvik::app {

WindowCoordinating::~WindowCoordinating() = default;

void WindowCoordinating::appendWindowController(WindowControllerPtr controller)
{
    m_windowControllers.append(std::move(controller));
}

void WindowCoordinating::removeWindowController(const WindowController& controller)
{
    m_windowControllers.removeIf(
        [&](const WindowControllerPtr& owned) { return owned.get() == &controller; });
}

void WindowCoordinating::closeAllWindowControllers()
{
    // Iterates a copy because each close handler may call removeWindowController and shorten the
    // list; the copy also keeps every controller alive until the loop ends.
    const QList<WindowControllerPtr> controllers = m_windowControllers;
    for (const WindowControllerPtr& controller : controllers)
        controller->close();
    m_windowControllers.clear();
}

} // namespace tarnvik::app
