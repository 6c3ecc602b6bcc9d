#pragma once

#include "Tarnvik/WindowKit/WindowController.h"

#include <QIcon>
#include <QObject>

#include <functional>

class QQuickView;

namespace tarnvik::app {

// The application's icon, which every window and dialog of the program carries.
QIcon applicationIcon();

// What a window of the program does as the desktop's conventions say: it carries the application's
// icon, the desktop's Close keys (Ctrl+W) close it, and Escape closes the dialog-like ones (sign-in and
// settings; not the canvas and upload windows, which hold work). `close` closes the window as the user
// would. Keys a focused control takes for itself stay the control's. The keys live in the window's
// view (CloseKeys.qml), where Qt Quick's own shortcuts see them.
void applyWindowConventions(QQuickView& window, WindowKind kind, std::function<void()> close);

} // namespace tarnvik::app
