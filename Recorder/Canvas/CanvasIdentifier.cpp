/*
 * Builds a fresh canvas identity from a random UUID, braces dropped, upper-cased.
 */
#include "Recorder/Canvas/CanvasIdentifier.h"

#include <QUuid>

namespace tarnvik::recorder {

QString newCanvasIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tarnvik::recorder
