/*
 * Maps Qt screens to platform display numbers and back, logging each screen whose number cannot be
 * read.
 */
#include "Tarnvik/WindowKit/Screens.h"

#include "Platform/Desktop/DisplayIdentity.h"
#include "Tarnvik/Logging.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarnvik::app {

std::optional<quint32> Screens::displayID(const QScreen& screen)
{
    const std::optional<quint32> id = platform::displayId(screen);
    if (!id)
        logger().error(QStringLiteral("Unable to get screen number from device description"));
    return id;
}

QScreen* Screens::screenWithDisplayID(quint32 displayID)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        // An empty optional never equals a number, so a screen with no number is skipped, after
        // its error line.
        if (Screens::displayID(*screen) == displayID)
            return screen;
    }
    return nullptr;
}

} // namespace tarnvik::app
