#pragma once

#include "Tarnvik/WindowKit/WindowController.h"

#include <QList>

namespace tarnvik::app {

// An owner of window controllers: it keeps them alive while they are in its list.
class WindowCoordinating {
public:
    virtual ~WindowCoordinating();

    const QList<WindowControllerPtr>& windowControllers() const { return m_windowControllers; }

protected:
    void appendWindowController(WindowControllerPtr controller);
    // Removes every entry that is this controller.
    void removeWindowController(const WindowController& controller);
    // Closes every controller (their close handlers may shorten the list meanwhile), then forgets them.
    void closeAllWindowControllers();

private:
    QList<WindowControllerPtr> m_windowControllers;
};

} // namespace tarnvik::app
