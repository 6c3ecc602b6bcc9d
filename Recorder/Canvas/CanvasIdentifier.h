#pragma once

#include <QString>

namespace tarnvik::recorder {

// A new identity for a slide, an object or a background: a random UUID as 36 upper-case characters.
QString newCanvasIdentifier();

} // namespace tarnvik::recorder
