#include "Recorder/LiveCamera/CameraFeed.h"

#include "Recorder/Logging.h"
#include "Util/Error.h"
#include "Util/Observable.h"

namespace tarnvik::recorder {

CameraFeed::CameraFeed(std::unique_ptr<platform::CameraPreview> preview, QObject* parent)
    : QObject(parent), m_preview(std::move(preview))
{
    connect(m_preview.get(), &platform::CameraPreview::frameChanged, this, &CameraFeed::frameArrived);
    connect(m_preview.get(), &platform::CameraPreview::failed, this, &CameraFeed::cameraFailed);
}

CameraFeed::~CameraFeed() = default;

void CameraFeed::setCamera(std::optional<platform::CaptureDevice> camera)
{
    const bool same = camera.has_value() == m_camera.has_value() && (!camera || camera->id == m_camera->id);
    m_camera = std::move(camera);
    // A camera that failed is tried again when it is chosen again (plugged back in, freed by another
    // program).
    if (same && m_problem.isEmpty())
        return;
    setFrame({});
    setProblem({});
    try {
        m_preview->setCamera(m_camera);
    } catch (const std::exception& error) {
        cameraFailed(util::describe(error));
    }
}

void CameraFeed::frameArrived(const QImage& frame)
{
    // A frame may still be under way from a camera that failed: the words stay until the next change.
    if (m_problem.isEmpty())
        setFrame(frame);
}

void CameraFeed::cameraFailed(const QString& reason)
{
    logger().error(QStringLiteral("updating camera - ") + reason);
    setFrame({});
    setProblem(QStringLiteral("The camera cannot be shown: ") + reason);
}

void CameraFeed::setFrame(QImage frame)
{
    util::publish(this, m_frame, std::move(frame), &CameraFeed::frameChanged);
}

void CameraFeed::setProblem(QString problem)
{
    util::publish(this, m_problem, std::move(problem), &CameraFeed::problemChanged);
}

} // namespace tarnvik::recorder
