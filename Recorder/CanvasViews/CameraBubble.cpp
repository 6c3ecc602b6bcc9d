/*
 * Binds the camera bubble to a slideshow. It forwards the device manager's camera signals and the
 * slideshow's slide signals as its own change signals, and works out visibility, frame and menu
 * titles afresh from the current slide and devices on each read. Drags, the full-screen toggle and
 * size changes all go through updatePosition, which writes the slide back only when the camera
 * position changed. The feed is given the camera whenever cameraChanged fires, including from
 * setSlideshow and setFeed, and is cleared when the bubble is destroyed.
 */
#include "Recorder/CanvasViews/CameraBubble.h"

#include "Recorder/CanvasViews/CameraBubbleRules.h"
#include "Recorder/Devices/DeviceManager.h"

namespace tarnvik::recorder {

CameraBubble::CameraBubble(QObject* parent) : QObject(parent)
{
    // Every cameraChanged, whether from the device manager or from setSlideshow itself, reapplies
    // the camera to the feed.
    connect(this, &CameraBubble::cameraChanged, this, &CameraBubble::showCamera);
}

CameraBubble::~CameraBubble()
{
    // The feed belongs to the window, which may outlive its view by a moment: the camera stops with
    // the bubble.
    if (m_feed)
        m_feed->setCamera(std::nullopt);
}

void CameraBubble::setSlideshow(Slideshow* slideshow)
{
    // The old connections are cut first, so a replaced slideshow's signals no longer reach this
    // bubble; a null slideshow leaves none.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_slideshow = slideshow;
    if (slideshow) {
        DeviceManager* devices = slideshow->deviceManager();
        m_connections = {
            connect(devices, &DeviceManager::cameraChanged, this, &CameraBubble::cameraChanged),
            connect(devices, &DeviceManager::camerasChanged, this, &CameraBubble::cameraChanged),
            connect(slideshow, &Slideshow::slidesChanged, this, &CameraBubble::positionChanged),
            connect(slideshow, &Slideshow::currentSlideIndexChanged, this, &CameraBubble::positionChanged),
        };
    }
    // All three signals fire even when the slideshow is unchanged, so QML rereads every property
    // and the feed follows the new camera.
    emit slideshowChanged(slideshow);
    emit cameraChanged();
    emit positionChanged();
}

bool CameraBubble::isShown() const
{
    return m_slideshow && m_slideshow->deviceManager()->camera().isOn;
}

void CameraBubble::setFeed(CameraFeed* feed)
{
    m_feed = feed;
    emit feedChanged(feed);
    showCamera();
}

void CameraBubble::showCamera()
{
    if (!m_feed)
        return;
    // With no slideshow, or the camera off, isShown is false, so the slideshow is never
    // dereferenced and the feed gets no camera.
    m_feed->setCamera(isShown() ? m_slideshow->deviceManager()->camera().device : std::nullopt);
}

QStringList CameraBubble::cameraTitles() const
{
    QStringList titles;
    if (!m_slideshow)
        return titles;
    const DeviceManager& devices = *m_slideshow->deviceManager();
    for (const platform::CaptureDevice& device : devices.cameras())
        titles.append(cameraMenuTitle(device, devices.camera().device));
    return titles;
}

bool CameraBubble::isFullScreen() const
{
    return m_slideshow
        && m_slideshow->currentSlide().cameraPosition.mode == CanvasObject::PresentationMode::fullScreen;
}

QRectF CameraBubble::frame() const
{
    if (!m_slideshow)
        return {};
    return cameraBubbleFrame(m_slideshow->currentSlide().cameraPosition, m_canvasSize);
}

void CameraBubble::drag(const QPointF& translation)
{
    // The view reports the total translation since the drag began, and only the difference from
    // the last report is applied: reports of (10, 0) then (25, 5) move the bubble by (10, 0), then
    // by (15, 5).
    const QSizeF now(translation.x(), translation.y());
    const QSizeF increment = now - m_lastDrag.value_or(QSizeF(0, 0));
    m_lastDrag = now;
    updatePosition([&](CameraPosition& position) { moveCamera(position, increment); });
}

void CameraBubble::endDrag(const QPointF& location, const QPointF& velocity)
{
    // This is cleared before the slideshow check, so the next drag counts from zero even when
    // there is no slideshow.
    m_lastDrag.reset();
    if (!m_slideshow)
        return;
    // The drag's end is measured against the slideshow's canvas rectangle, not the view's
    // canvasSize.
    const QRectF canvas = m_slideshow->canvasRect();
    updatePosition([&](CameraPosition& position) {
        endCameraDrag(position, location, predictedEndLocation(location, velocity), canvas);
    });
}

void CameraBubble::toggleFullScreen()
{
    updatePosition([](CameraPosition& position) {
        position.mode = position.mode == CanvasObject::PresentationMode::floating
            ? CanvasObject::PresentationMode::fullScreen
            : CanvasObject::PresentationMode::floating;
    });
}

void CameraBubble::switchCamera(int index)
{
    if (!m_slideshow)
        return;
    const QList<platform::CaptureDevice>& cameras = m_slideshow->deviceManager()->cameras();
    // An index outside the menu does nothing.
    if (index < 0 || index >= cameras.size())
        return;
    m_slideshow->send(Slideshow::SwitchCamera {cameras.at(index)});
}

void CameraBubble::setCanvasSize(const QSizeF& canvasSize)
{
    // An unchanged size returns early: there is no re-clamp and no positionChanged.
    if (canvasSize == m_canvasSize)
        return;
    m_canvasSize = canvasSize;
    updatePosition([&](CameraPosition& position) { clampCameraOffset(position, canvasSize); });
    // This is emitted even when the clamp left the position alone, because the frame depends on
    // the canvas size as well.
    emit positionChanged();
}

void CameraBubble::updatePosition(const std::function<void(CameraPosition&)>& change)
{
    if (!m_slideshow)
        return;
    // The change is applied to a copy of the current slide. A change that leaves the position
    // equal, such as a clamp already inside bounds, makes no slide assignment.
    Slide slide = m_slideshow->currentSlide();
    const CameraPosition before = slide.cameraPosition;
    change(slide.cameraPosition);
    if (slide.cameraPosition == before)
        return;
    m_slideshow->setCurrentSlide(slide);
}

} // namespace tarnvik::recorder
