/*
 * Gives the controller interface its out-of-line destructor, and joins controllers' descriptions
 * into one bracketed line for logs.
 */
#include "Tarnvik/WindowKit/WindowController.h"

#include <QStringList>

namespace tarnvik::app {

WindowController::~WindowController() = default;

QString describe(const QList<WindowControllerPtr>& controllers)
{
    QStringList descriptions;
    for (const WindowControllerPtr& controller : controllers)
        descriptions.append(controller->description());
    // An empty list gives "[]".
    return u'[' + descriptions.join(QStringLiteral(", ")) + u']';
}

} // namespace tarnvik::app
