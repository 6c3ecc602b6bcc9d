/*
 * Follows a slideshow for the slide area: which slide is shown, whether that change animates,
 * recording state and selection. It also writes the canvas rectangle back into the slideshow.
 * Index changes are followed at once with the slideshow's animation flag. Changes of the slide
 * list are followed only after the current event, and only once however many arrive. The slideshow
 * is held by a QPointer and its signal connections are replaced whenever it changes.
 */
#include "Recorder/CanvasViews/SlideContainer.h"

#include "Util/MainThread.h"
#include "Util/Scheduler.h"

#include <utility>

namespace tarnvik::recorder {

// Without an explicit scheduler, the laser strokes run on the shared main-thread scheduler.
SlideContainer::SlideContainer(QObject* parent) : SlideContainer(util::MainThreadScheduler::shared(), parent)
{
}

SlideContainer::SlideContainer(util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_strokes(scheduler)
{
}

void SlideContainer::setSlideshow(Slideshow* slideshow)
{
    // The old slideshow's connections are cut first, so only the new one drives this container.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_slideshow = slideshow;
    if (slideshow) {
        m_connections = {
            connect(slideshow, &Slideshow::currentSlideIndexChanged, this,
                [this] { followCurrentSlide(m_slideshow->animatesSlideChange()); }),
            connect(slideshow, &Slideshow::stateChanged, this, &SlideContainer::stateChanged),
            connect(slideshow, &Slideshow::slidesChanged, this, &SlideContainer::slidesDidChange),
            connect(slideshow, &Slideshow::currentSlideIndexChanged, this, &SlideContainer::selectionChanged),
        };
    }
    emit slideshowChanged(slideshow);
    // A new slideshow shows its current slide straight away, without an animation.
    m_currentSlideId = slideshow ? slideshow->currentSlide().id() : QString();
    m_animatesSlideChange = false;
    emit currentSlideChanged();
    emit stateChanged();
    emit selectionChanged();
}

void SlideContainer::followCurrentSlide(bool animated)
{
    const QString id = m_slideshow ? m_slideshow->currentSlide().id() : QString();
    if (id == m_currentSlideId)
        return;
    m_currentSlideId = id;
    m_animatesSlideChange = animated;
    emit currentSlideChanged();
}

void SlideContainer::slidesDidChange()
{
    emit selectionChanged();
    // std::exchange returns the old flag, so a second list change before the queued follow runs
    // adds no second follow.
    if (std::exchange(m_isFollowQueued, true))
        return;
    // The follow is deferred so that a reorder followed by an index update within one event shows
    // only the final slide.
    util::dispatchToMain(this, [this] {
        // The flag is cleared before following, so a list change made during the follow can queue
        // another one.
        m_isFollowQueued = false;
        followCurrentSlide(false);
    });
}

bool SlideContainer::movedForward() const
{
    // Without a slideshow, the change counts as forward.
    return !m_slideshow || m_slideshow->slideTransition() == Slideshow::SlideTransition::next;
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
    // The size is read before writing, so canvasResized fires only when the size changes and not
    // when the canvas merely moves.
    const QSizeF before = m_slideshow->canvasSize();
    m_slideshow->setCanvasRect(rect);
    if (rect.size() != before)
        emit canvasResized(rect.size());
}

} // namespace tarnvik::recorder
