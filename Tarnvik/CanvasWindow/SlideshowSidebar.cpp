/*
 * Adapts the slideshow for QML. Reads go to the slideshow's slides on each call. Actions look a
 * slide up by id and send the matching event. A drag remembers one slide and moves it over each
 * thumbnail that is entered. The slideshow's change signals are forwarded as this object's notify
 * signals.
 */
#include "Tarnvik/CanvasWindow/SlideshowSidebar.h"

#include "Recorder/CanvasViews/SlidePreviewRules.h"

namespace tarnvik::app {

using recorder::Slideshow;

SlideshowSidebar::SlideshowSidebar(Slideshow& slideshow, QObject* parent)
    : QObject(parent), m_slideshow(slideshow)
{
    // Both list and current-index changes re-notify every slide property, because all of them
    // share slidesChanged.
    connect(&slideshow, &Slideshow::slidesChanged, this, &SlideshowSidebar::slidesChanged);
    connect(&slideshow, &Slideshow::currentSlideIndexChanged, this, &SlideshowSidebar::slidesChanged);
    connect(&slideshow, &Slideshow::stateChanged, this, &SlideshowSidebar::showsAddTileChanged);
}

QStringList SlideshowSidebar::slideIds() const
{
    QStringList ids;
    for (const recorder::Slide& slide : m_slideshow.slides())
        ids.append(slide.id());
    return ids;
}

QString SlideshowSidebar::currentSlideId() const
{
    return m_slideshow.currentSlide().id();
}

QString SlideshowSidebar::lastSlideId() const
{
    // An empty list gives a null string rather than calling constLast on nothing.
    return m_slideshow.slides().isEmpty() ? QString() : m_slideshow.slides().constLast().id();
}

std::optional<recorder::Slide> SlideshowSidebar::slide(const QString& slideId) const
{
    // This is a linear search by id: duplicate ids give the first match and an unknown id gives
    // nullopt, which the actions below treat as a no-op.
    for (const recorder::Slide& slide : m_slideshow.slides()) {
        if (slide.id() == slideId)
            return slide;
    }
    return std::nullopt;
}

void SlideshowSidebar::goToSlide(const QString& slideId)
{
    if (const std::optional<recorder::Slide> found = slide(slideId))
        m_slideshow.send(Slideshow::GoToSlide {*found});
}

void SlideshowSidebar::duplicateSlide(const QString& slideId)
{
    if (const std::optional<recorder::Slide> found = slide(slideId))
        m_slideshow.send(Slideshow::DuplicateSlide {*found});
}

void SlideshowSidebar::deleteSlide(const QString& slideId)
{
    if (const std::optional<recorder::Slide> found = slide(slideId))
        m_slideshow.send(Slideshow::DeleteSlide {*found});
}

void SlideshowSidebar::addSlide()
{
    m_slideshow.send(Slideshow::AddSlide {});
}

void SlideshowSidebar::startDrag(const QString& slideId)
{
    // An unknown id keeps whatever slide the previous drag remembered.
    if (std::optional<recorder::Slide> found = slide(slideId))
        m_draggedSlide = std::move(found);
}

void SlideshowSidebar::dragEntered(const QString& targetSlideId)
{
    const std::optional<recorder::Slide> target = slide(targetSlideId);
    if (!m_draggedSlide || !target || *m_draggedSlide == *target)
        return;
    m_slideshow.moveSlide(*m_draggedSlide, *target);
}

double SlideshowSidebar::thumbnailScale(double thumbnailHeight) const
{
    return recorder::previewScale(thumbnailHeight, m_slideshow.canvasRect().height()).value_or(0.0);
}

} // namespace tarnvik::app
