#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Util/Error.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>

namespace tarnvik::platform {

// The error of the camera preview: a camera that cannot be shown here.
class CameraPreviewError : public util::Error {
public:
    using util::Error::Error;

    static CameraPreviewError unavailable(const QString& reason);
};

// A live picture of one camera, for the camera bubble: the frames as the camera sees them (not
// mirrored), scaled to a preview's size. Lives on the main thread; its signals arrive there.
class CameraPreview : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows this camera from now on, or none; the earlier camera stops at once. Frames follow when the
    // camera runs; a camera that cannot be opened is reported through failed(). Throws
    // CameraPreviewError when no camera can be shown at all.
    virtual void setCamera(const std::optional<CaptureDevice>& camera) = 0;

signals:
    void frameChanged(const QImage& frame);
    // The camera could not be opened or stopped; `reason` says why in words. No frames follow until
    // the next setCamera().
    void failed(const QString& reason);
};

// The one place that chooses: Qt Multimedia (Video4Linux cameras) in a program with a GUI, else a
// stand-in that says why it cannot.
std::unique_ptr<CameraPreview> makeCameraPreview();

} // namespace tarnvik::platform
