#pragma once

class QQmlEngine;

namespace tarnvik::uicore {

// The one QML engine every window of the program shares, with the program's QML modules
// (Tarnvik.UICore and those above it) importable. Made on first use; main thread only.
QQmlEngine& sharedQmlEngine();

} // namespace tarnvik::uicore
