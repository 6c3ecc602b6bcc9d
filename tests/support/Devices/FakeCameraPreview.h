#pragma once

#include "Platform/Camera/CameraPreview.h"

#include <QList>

namespace tarnvik::testing {

// Cameras of the test's own: a camera whose id is in `connected` shows a test picture (a red left half
// and a blue right half, 320 × 240) on the next turn of the main loop, and another after each
// sendFrame(); any other camera fails as a camera that is not connected does. Machines in CI have no
// camera: this stands in for Qt Multimedia's.
class FakeCameraPreview final : public platform::CameraPreview {
    Q_OBJECT

public:
    explicit FakeCameraPreview(QStringList connected = {}, QObject* parent = nullptr);

    void setCamera(const std::optional<platform::CaptureDevice>& camera) override;

    // Another picture of the camera shown now, if one is.
    void sendFrame();
    // The camera shown now stops as a camera that went away or was taken does: no pictures follow.
    void fail(const QString& reason);
    static QImage testPicture();

    QStringList connected;
    // Every camera asked for, none included.
    QList<std::optional<platform::CaptureDevice>> requests;

private:
    std::optional<platform::CaptureDevice> m_camera;
};

} // namespace tarnvik::testing
