#pragma once

#include "Platform/Camera/CameraPreview.h"
#include "Recorder/LiveCamera/CameraFeed.h"
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/WindowKit/HostingPanel.h"
#include "Tarnvik/WindowKit/ViewRelease.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tarnvik::platform {
class WindowSystem;
}

namespace tarnvik::app {

// The camera bubble (CameraBubbleView.qml): a round, mirrored live picture of one camera in a
// floating window, 200 × 200 points at first and square at every size, above other windows on every
// desktop, moved by dragging it. It knows nothing of devices or placement: its owner gives it a camera
// (or none), shows, hides and places it, and follows isDragging. The picture is the feed's: while the
// camera changes the disc is black until the new camera's first picture; a camera that cannot be shown
// leaves a black disc with the reason written on it, and the next change tries again. Main thread only.
class CameraWindowController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tarnvik::recorder::CameraFeed* feed READ feed CONSTANT)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)

public:
    static constexpr int initialSize = 200;
    static constexpr int minimumSize = 96;

    CameraWindowController(
        std::unique_ptr<platform::CameraPreview> preview, platform::WindowSystem& windowSystem);
    // Writes "*** deinit: <…>" to standard output.
    ~CameraWindowController() override;

    QQuickView& window() const { return *m_window; }

    const std::optional<platform::CaptureDevice>& camera() const { return m_feed.camera(); }
    // Shows this camera; the camera already shown (by its id), or none again, changes nothing.
    void setCamera(std::optional<platform::CaptureDevice> camera);
    recorder::CameraFeed* feed() { return &m_feed; }

    bool isDragging() const { return m_isDragging; }
    // Set by the view: true on every movement of a drag, false when it ends.
    Q_INVOKABLE void setDragging(bool dragging);
    // The window becomes a square of this side (at least minimumSize), its top left staying.
    Q_INVOKABLE void resize(double side);

signals:
    void isDraggingChanged(bool dragging);

private:
    void updateShape(const QSize& size);

    recorder::CameraFeed m_feed;
    platform::WindowSystem& m_windowSystem;
    bool m_isDragging = false;
    // Declared last: its view, which shows this controller, is released before anything of it goes.
    ViewPtr<HostingPanel> m_window;
};

} // namespace tarnvik::app
