#pragma once

#include <QtGlobal>

#include <optional>

class QScreen;

namespace tarnvik::app {

// Screens and their stable display numbers (the RandR output id on X11).
struct Screens {
    // Nothing, after an error line, when the screen has no number.
    static std::optional<quint32> displayID(const QScreen& screen);
    // The first screen with the number; nothing when no screen has it.
    static QScreen* screenWithDisplayID(quint32 displayID);
};

} // namespace tarnvik::app
