#pragma once

#include "Platform/Camera/CameraPreview.h"

namespace tarnvik::platform {

// Stands in where no camera can be shown: asking for a camera fails with "unavailable: " and the
// reason; asking for none does nothing.
class NullCameraPreview final : public CameraPreview {
    Q_OBJECT

public:
    explicit NullCameraPreview(QString reason, QObject* parent = nullptr)
        : CameraPreview(parent), m_reason(std::move(reason))
    {
    }

    void setCamera(const std::optional<CaptureDevice>& camera) override
    {
        if (camera)
            throw CameraPreviewError::unavailable(m_reason);
    }

private:
    QString m_reason;
};

} // namespace tarnvik::platform
