/*
 * Builds and drives the camera bubble's window. The constructor loads the QML view with this
 * controller as its "camera" property, makes the window a square, keeps it on every desktop and
 * shapes it. Camera choices go to the feed, and the drag state is published for the owner. Every
 * size change re-cuts the window to a disc when the window system is not compositing.
 */
#include "Tarnvik/ScreenRecorder/CameraWindowController.h"

#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <cstdio>

namespace tarnvik::app {

CameraWindowController::CameraWindowController(
    std::unique_ptr<platform::CameraPreview> preview, platform::WindowSystem& windowSystem)
    : m_feed(std::move(preview)), m_windowSystem(windowSystem), m_window(new HostingPanel())
{
    m_window->setTitle(QStringLiteral("Camera"));
    m_window->setResizeMode(QQuickView::SizeRootObjectToView);
    // A view that fails to load is only logged; the window is still sized, kept on every desktop
    // and shaped.
    loadRecordingView(*m_window, QStringLiteral("CameraBubbleView.qml"),
        {{QStringLiteral("camera"), QVariant::fromValue(this)}});
    m_window->setGeometry(0, 0, initialSize, initialSize);
    keepOnAllDesktops(*m_window, windowSystem);
    // The first shape is applied by hand; the width and height signals below only follow later
    // changes.
    updateShape(m_window->size());
    // The window system may resize the window too.
    connect(m_window.get(), &QWindow::widthChanged, this, [this] { updateShape(m_window->size()); });
    connect(m_window.get(), &QWindow::heightChanged, this, [this] { updateShape(m_window->size()); });
}

CameraWindowController::~CameraWindowController()
{
    util::printLine(
        QString::asprintf("*** deinit: <CameraWindowController: %p>", static_cast<const void*>(this)));
}

void CameraWindowController::setCamera(std::optional<platform::CaptureDevice> camera)
{
    m_feed.setCamera(std::move(camera));
}

void CameraWindowController::setDragging(bool dragging)
{
    util::publish(this, m_isDragging, dragging, &CameraWindowController::isDraggingChanged);
}

void CameraWindowController::resize(double side)
{
    // Fractional sides are truncated and anything below minimumSize is raised: resize(50.7) gives
    // a 96 × 96 window.
    const int size = std::max(minimumSize, int(side));
    m_window->resize(size, size);
    updateShape({size, size});
}

void CameraWindowController::updateShape(const QSize& size)
{
    // Without a compositor the window's corners around the disc would show black: the window is
    // cut to the disc instead.
    if (m_windowSystem.isCompositing())
        return;
    // A failure to shape is logged and leaves the window unshaped; the bubble still works.
    try {
        m_windowSystem.setVisibleRegion(*m_window, QRegion(QRect(QPoint(), size), QRegion::Ellipse));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("shaping the camera bubble: ") + util::describe(error));
    }
}

} // namespace tarnvik::app
