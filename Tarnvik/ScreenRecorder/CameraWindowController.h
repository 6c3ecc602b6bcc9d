#pragma once

#include "Platform/Camera/CameraPreview.h"
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/WindowKit/HostingPanel.h"

#include <QImage>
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
// (or none), shows, hides and places it, and follows isDragging. While the camera changes the disc is
// black until the new camera's first picture; a camera that cannot be shown leaves a black disc with
// the reason written on it, and the next change tries again. Main thread only.
class CameraWindowController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QImage frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(bool frameVisible READ frameVisible NOTIFY frameVisibleChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)

public:
    static constexpr int initialSize = 200;
    static constexpr int minimumSize = 96;

    CameraWindowController(
        std::unique_ptr<platform::CameraPreview> preview, platform::WindowSystem& windowSystem);
    // Writes "*** deinit: <…>" to standard output.
    ~CameraWindowController() override;

    QQuickView& window() const { return *m_window; }

    const std::optional<platform::CaptureDevice>& camera() const { return m_camera; }
    // Shows this camera; the camera already shown (by its id), or none again, changes nothing.
    void setCamera(std::optional<platform::CaptureDevice> camera);

    const QImage& frame() const { return m_frame; }
    bool frameVisible() const { return m_frameVisible; }
    // Why the camera does not show, for the user; empty while nothing stands in its way.
    const QString& problem() const { return m_problem; }

    bool isDragging() const { return m_isDragging; }
    // Set by the view: true on every movement of a drag, false when it ends.
    Q_INVOKABLE void setDragging(bool dragging);
    // The window becomes a square of this side (at least minimumSize), its top left staying.
    Q_INVOKABLE void resize(double side);

signals:
    void frameChanged(const QImage& frame);
    void frameVisibleChanged(bool visible);
    void problemChanged(const QString& problem);
    void isDraggingChanged(bool dragging);

private:
    void frameArrived(const QImage& frame);
    void cameraFailed(const QString& reason);
    void setFrameVisible(bool visible);
    void setProblem(QString problem);
    void updateShape(const QSize& size);

    std::unique_ptr<platform::CameraPreview> m_preview;
    platform::WindowSystem& m_windowSystem;
    std::optional<platform::CaptureDevice> m_camera;
    QImage m_frame;
    bool m_frameVisible = false;
    QString m_problem;
    bool m_isDragging = false;
    LaterPtr<HostingPanel> m_window;
};

} // namespace tarnvik::app
