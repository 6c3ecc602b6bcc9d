#include "UICore/MouseReader.h"

namespace tarnvik::uicore {

MouseReader::MouseReader(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
}

// Entering is a movement too: the first point over the item is reported like every later one.
void MouseReader::hoverEnterEvent(QHoverEvent* event)
{
    hoverMoveEvent(event);
}

void MouseReader::hoverMoveEvent(QHoverEvent* event)
{
    emit change(event->position());
    event->ignore(); // items below still see the pointer
}

} // namespace tarnvik::uicore
