#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;
class QQuickView;
class QWindow;

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

// What the windows of a screen recording share.

// Loads the screen recorder's QML view (qrc:/qt/qml/Tarnvik/ScreenRecorder/<fileName>) into the
// window with its initial properties; a view that does not load is logged with Qt's errors.
void loadRecordingView(QQuickView& window, const QString& fileName, const QVariantMap& properties);

// Keeps the window above others on every virtual desktop; where the window system cannot, says why
// in the log and leaves the window as it is.
void keepOnAllDesktops(QWindow& window, platform::WindowSystem& windowSystem);

// Calls `closing` when the window is about to close (by the user, by close()), while `context` lives.
void onClose(QWindow& window, QObject* context, std::function<void()> closing);

} // namespace tarnvik::app
