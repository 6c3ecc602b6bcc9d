#pragma once

#include "Platform/Camera/CameraPreview.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tarnvik::recorder {

// The live picture of one camera for a camera bubble, from the platform's camera preview: the newest
// frame as the camera sees it (the view mirrors it), and in words what keeps the camera from showing.
// A change of camera clears the picture until the new camera's first frame. A camera that cannot be
// opened, is busy or goes away clears it, is logged, and sets `problem`; the next change of camera,
// also to the same one, tries again. Its owner chooses the camera; LiveCamera.qml shows it. Main thread only.
class CameraFeed final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its owner over the platform's camera preview")
    Q_PROPERTY(QImage frame READ frame NOTIFY frameChanged)
    // A frame of the current camera has arrived.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY frameChanged)
    // Why the camera does not show, for the user; empty while nothing stands in its way.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit CameraFeed(std::unique_ptr<platform::CameraPreview> preview, QObject* parent = nullptr);
    ~CameraFeed() override;

    const std::optional<platform::CaptureDevice>& camera() const { return m_camera; }
    // Shows this camera; the camera shown already (by its id), or none again, changes nothing, unless
    // it failed.
    void setCamera(std::optional<platform::CaptureDevice> camera);

    const QImage& frame() const { return m_frame; }
    bool hasPicture() const { return !m_frame.isNull(); }
    const QString& problem() const { return m_problem; }

signals:
    void frameChanged(const QImage& frame);
    void problemChanged(const QString& problem);

private:
    void frameArrived(const QImage& frame);
    void cameraFailed(const QString& reason);
    void setFrame(QImage frame);
    void setProblem(QString problem);

    std::unique_ptr<platform::CameraPreview> m_preview;
    std::optional<platform::CaptureDevice> m_camera;
    QImage m_frame;
    QString m_problem;
};

} // namespace tarnvik::recorder
