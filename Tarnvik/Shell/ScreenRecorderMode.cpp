/*
 * Maps a selection to its stored raw text: region gives "region", any other value gives
 * "fullScreen".
 */
#include "Tarnvik/Shell/ScreenRecorderMode.h"

namespace tarnvik::app {

QString rawValue(ScreenRecorderSelection selection)
{
    return selection == ScreenRecorderSelection::region ? QStringLiteral("region")
                                                        : QStringLiteral("fullScreen");
}

} // namespace tarnvik::app
