#pragma once

#include <QtGlobal>

#include <optional>

class QScreen;

namespace tarnvik::platform {

// The stable 32-bit number of a screen: its RandR output id on X11. Nothing where screens have no
// such number (other platforms, or a screen RandR does not list).
std::optional<quint32> displayId(const QScreen& screen);

} // namespace tarnvik::platform
