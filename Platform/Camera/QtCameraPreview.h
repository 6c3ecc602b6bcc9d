#pragma once

#include "Platform/Camera/CameraPreview.h"

#include <QMediaCaptureSession>
#include <QVideoSink>

#include <atomic>
#include <memory>

class QCamera;
class QVideoFrame;

namespace tarnvik::platform {

// A camera of Qt Multimedia (a Video4Linux device, named by the id the camera list gives it) into a
// video sink of its own. Qt Multimedia opens and runs the camera on its own threads; each frame is
// turned into a picture of at most previewSize on the main thread, and a frame that arrives while the
// last is still waiting there is skipped, so a slow main thread never queues pictures up.
class QtCameraPreview final : public CameraPreview {
    Q_OBJECT

public:
    static constexpr int previewSize = 480;

    explicit QtCameraPreview(QObject* parent = nullptr);
    ~QtCameraPreview() override;

    void setCamera(const std::optional<CaptureDevice>& camera) override;

private:
    void frameArrived(const QVideoFrame& frame);

    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    std::atomic<bool> m_isFramePending = false; // set on the sink's thread, cleared on the main thread
};

} // namespace tarnvik::platform
