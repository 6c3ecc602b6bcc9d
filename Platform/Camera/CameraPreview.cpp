/*
 * Builds the camera preview error with an "unavailable: " prefix, and picks the preview: Qt
 * Multimedia's when the application is graphical, else one whose setCamera throws with the reason
 * given.
 */
#include "Platform/Camera/CameraPreview.h"

#include "Platform/Camera/NullCameraPreview.h"
#include "Platform/Camera/QtCameraPreview.h"

#include <QGuiApplication>

namespace tarnvik::platform {

CameraPreviewError CameraPreviewError::unavailable(const QString& reason)
{
    return CameraPreviewError(QStringLiteral("unavailable: ") + reason);
}

std::unique_ptr<CameraPreview> makeCameraPreview()
{
    if (!qGuiApp)
        return std::make_unique<NullCameraPreview>(
            QStringLiteral("camera pictures need a graphical program"));
    return std::make_unique<QtCameraPreview>();
}

} // namespace tarnvik::platform
