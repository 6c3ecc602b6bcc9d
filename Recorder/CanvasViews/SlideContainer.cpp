#include "Recorder/CanvasViews/SlideContainer.h"

#include "Util/Scheduler.h"

namespace tarnvik::recorder {

SlideContainer::SlideContainer(QObject* parent) : SlideContainer(util::MainThreadScheduler::shared(), parent)
{
}

SlideContainer::SlideContainer(util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_strokes(scheduler)
{
}

void SlideContainer::setSlideshow(Slideshow* slideshow)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_slideshow = slideshow;
    if (slideshow) {
        m_connections = {
            connect(
                slideshow, &Slideshow::currentSlideIndexChanged, this, &SlideContainer::currentSlideChanged),
            connect(slideshow, &Slideshow::stateChanged, this, &SlideContainer::stateChanged),
            connect(slideshow, &Slideshow::slidesChanged, this, &SlideContainer::selectionChanged),
            connect(slideshow, &Slideshow::currentSlideIndexChanged, this, &SlideContainer::selectionChanged),
        };
    }
    emit slideshowChanged(slideshow);
    emit currentSlideChanged();
    emit stateChanged();
    emit selectionChanged();
}

QString SlideContainer::currentSlideId() const
{
    return m_slideshow ? m_slideshow->currentSlide().id() : QString();
}

bool SlideContainer::movedForward() const
{
    return !m_slideshow || m_slideshow->slideTransition() == Slideshow::SlideTransition::next;
}

bool SlideContainer::animatesSlideChange() const
{
    return m_slideshow && m_slideshow->animatesSlideChange();
}

bool SlideContainer::isRecording() const
{
    return m_slideshow && m_slideshow->isRecording();
}

bool SlideContainer::hasSelection() const
{
    return m_slideshow && m_slideshow->hasSelection();
}

void SlideContainer::reportCanvas(const QRectF& rect)
{
    if (!m_slideshow)
        return;
    const QSizeF before = m_slideshow->canvasSize();
    m_slideshow->setCanvasRect(rect);
    if (rect.size() != before)
        emit canvasResized(rect.size());
}

} // namespace tarnvik::recorder
