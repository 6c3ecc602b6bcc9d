/*
 * Holds the presentation being edited and drives it: send() routes each Action to an edit of the
 * current slide, a change to the slide list or current index, a DeviceManager call, or
 * actionHandler. Slides are plain values, so every edit copies a slide or the list, changes the
 * copy and writes it back through setCurrentSlide or assignSlides, which publish the change
 * signals. File work, namely copying dropped images into the draft folder and reading images into
 * m_imageCache, runs on the m_files queue as coroutines; a counter drives isWorkingChanged, and
 * failures of work that no caller waits for arrive as fileWorkFailed. A scheduler-driven countdown
 * comes between editing and recording.
 */
#include "Recorder/Canvas/Slideshow.h"

#include "Platform/Media/MediaClock.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/CanvasIdentifier.h"
#include "Recorder/Canvas/DraftAssets.h"
#include "Recorder/Canvas/DraftFiles.h"
#include "Recorder/Logging.h"
#include "Util/Collections.h"
#include "Util/Error.h"
#include "Util/FileStore.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QFileInfo>
#include <QPointer>

namespace tarnvik::recorder {

namespace {

// Combines the lambdas below into one visitor, so std::visit picks the lambda whose parameter
// matches the action's alternative.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

Slide newSlide(const SlideBackground& background, const CameraPosition& cameraPosition)
{
    return Slide(background, {}, cameraPosition);
}

// Runs file work that an action started, whose caller does not wait: a failure reaches the window.
template <typename Result>
QCoro::Task<> reportingFailure(QPointer<Slideshow> slideshow, QCoro::Task<Result> work)
{
    try {
        co_await std::move(work);
    } catch (const std::exception& error) {
        // The QPointer is null when the slideshow was destroyed while the work was suspended, and
        // in that case the failure is dropped.
        if (slideshow)
            emit slideshow->fileWorkFailed(util::describe(error));
    }
}

QImage readImage(const QString& path)
{
    // The read is limited to maximumImageFileBytes; bytes that QImage cannot decode become a
    // draftNotRead error naming the path.
    QImage image = QImage::fromData(readDraftFile(path, Slideshow::maximumImageFileBytes));
    if (image.isNull())
        throw CanvasError(CanvasErrorKind::draftNotRead,
            QStringLiteral("Cannot read %1: it holds no picture this program can show").arg(path));
    return image;
}

} // namespace

// Uses the shared main-thread scheduler and a fresh DeviceManager; the other constructor accepts
// both so they can be supplied from outside.
Slideshow::Slideshow(QUrl draftDirectory, QObject* parent)
    : Slideshow(std::move(draftDirectory), util::MainThreadScheduler::shared(),
        std::make_unique<DeviceManager>(), parent)
{
}

// The presentation starts with one slide, with a random gradient preset and the initial camera
// position, so the list is never empty.
Slideshow::Slideshow(QUrl draftDirectory, util::Scheduler& scheduler,
    std::unique_ptr<DeviceManager> deviceManager, QObject* parent)
    : QObject(parent), m_slides {newSlide(SlideBackground::random(), CameraPosition::initial())},
      m_draftDirectory(std::move(draftDirectory)), m_scheduler(scheduler),
      m_deviceManager(std::move(deviceManager))
{
    try {
        util::FileStore::createDirectoryIfNeeded(m_draftDirectory);
    } catch (const std::exception&) {
        // Inserting an image will fail and say why.
    }
}

Slideshow::~Slideshow()
{
    util::printLine(QStringLiteral("*** deinit: Recorder.Slideshow"));
}

// Refusing an empty list keeps the rule that there is always at least one slide, which
// currentSlide and addSlide's constLast depend on.
void Slideshow::setSlides(QList<Slide> slides)
{
    if (slides.isEmpty()) {
        logger().error(
            QStringLiteral("refusing an empty slide list: a presentation keeps at least one slide"));
        return;
    }
    assignSlides(std::move(slides));
}

void Slideshow::setAspectRatio(const util::AspectRatio& aspectRatio)
{
    util::publish(this, m_aspectRatio, aspectRatio, &Slideshow::aspectRatioChanged);
}

// Returns 0 until a start time is set, and otherwise the seconds elapsed on the media clock since
// that start.
double Slideshow::recordingDuration() const
{
    if (!m_recordingStartTime)
        return 0;
    return platform::MediaClock::seconds(m_scheduler.now()) - *m_recordingStartTime;
}

void Slideshow::send(const Action& action)
{
    std::visit(Overloaded {
                   [&](const SlideAction& edit) { sendToCurrentSlide(edit.action); },
                   [&](const InsertImage& insert) {
                       // The returned task is not awaited; reportingFailure turns a copy failure
                       // into fileWorkFailed.
                       reportingFailure(this, insertImage(insert.url, insert.location));
                   },
                   [&](const UpdateBackground& update) { updateBackground(update.background, update.scope); },
                   [&](const GoToSlide& go) { goToSlide(go.slide); },
                   [&](const DuplicateSlide& duplicate) { duplicateSlide(duplicate.slide); },
                   [&](const DeleteSlide& remove) { deleteSlide(remove.slide); },
                   [&](const SwitchCamera& change) { m_deviceManager->updateCamera(change.device); },
                   [&](const SwitchMicrophone& change) { m_deviceManager->updateMicrophone(change.device); },
                   [&](const SelectBackground&) { passToActionHandler(action); },
                   [&](const SelectImage&) { passToActionHandler(action); },
                   [&](const AddSlide&) { addSlide(); },
                   [&](const PreviousSlide&) { previousSlide(); },
                   [&](const NextSlide&) { nextSlide(); },
                   [&](const DeleteCurrentSlide&) { deleteSlide(currentSlide()); },
                   [&](const ToggleCamera&) { m_deviceManager->toggleCamera(); },
                   [&](const ToggleMic&) { m_deviceManager->toggleMicrophone(); },
                   [&](const FlipCamera&) { m_deviceManager->flipCamera(); },
                   [&](const ToggleRecording&) { toggleRecording(); },
               },
        action);
}

void Slideshow::passToActionHandler(const Action& action)
{
    if (actionHandler)
        actionHandler(action);
}

// Copy, edit and write back: Slide holds no link to the slideshow, so the edit is visible only
// once setCurrentSlide republishes the list.
void Slideshow::sendToCurrentSlide(const Slide::Action& action)
{
    Slide slide = currentSlide();
    slide.send(action);
    setCurrentSlide(std::move(slide));
}

// Copies the whole list, because assignSlides publishes the list as one value.
void Slideshow::setCurrentSlide(Slide slide)
{
    QList<Slide> slides = m_slides;
    slides[m_currentSlideIndex] = std::move(slide);
    assignSlides(std::move(slides));
}

// More than one selected id counts as multiple and exactly one as single; ids whose object is gone
// still count.
std::optional<Slideshow::Selection> Slideshow::selection() const
{
    const Slide& slide = currentSlide();
    if (slide.hasMultipleSelection())
        return Selection::multiple;
    if (slide.hasSingleSelection())
        return Selection::single;
    return std::nullopt;
}

std::optional<CanvasObject> Slideshow::selectedObject() const
{
    const QList<CanvasObject> objects = selectedObjects();
    return objects.isEmpty() ? std::nullopt : std::optional(objects.first());
}

// The object replaces the one with the same id on the current slide; nullopt is ignored.
void Slideshow::setSelectedObject(const std::optional<CanvasObject>& object)
{
    if (!object)
        return;
    Slide slide = currentSlide();
    slide.updateObject(*object);
    setCurrentSlide(std::move(slide));
}

// True as soon as any slide holds an object; the backgrounds and the camera are not considered.
bool Slideshow::isDirty() const
{
    return std::any_of(
        m_slides.cbegin(), m_slides.cend(), [](const Slide& slide) { return slide.isDirty(); });
}

// A slide that is not in the list is reported as number 1.
qsizetype Slideshow::number(const Slide& slide) const
{
    return indexOf(slide).value_or(0) + 1;
}

// A slide that is not found gives nullopt, which never equals the index, so the answer is false.
bool Slideshow::isSelected(const Slide& slide) const
{
    return indexOf(slide) == m_currentSlideIndex;
}

// Example: with slides A, B, C and A current at index 0, moving 0 to 2 gives B, C, A; index 0 now
// shows B, which is not A, so the index follows A to 2 with no animation.
void Slideshow::moveSlide(qsizetype from, qsizetype to)
{
    if (from < 0 || from >= m_slides.size() || to < 0 || to >= m_slides.size())
        return;
    const Slide current = currentSlide();
    QList<Slide> slides = m_slides;
    slides.move(from, to);
    assignSlides(std::move(slides));
    if (!(currentSlide() == current)) {
        if (const std::optional<qsizetype> index = indexOf(current))
            setCurrentSlideIndex(*index, Animation::immediate);
    }
}

void Slideshow::moveSlide(const Slide& slide, const Slide& target)
{
    const std::optional<qsizetype> from = indexOf(slide);
    const std::optional<qsizetype> to = indexOf(target);
    if (from && to)
        moveSlide(*from, *to);
}

void Slideshow::moveSlide(const Slide& slide, qsizetype to)
{
    if (const std::optional<qsizetype> from = indexOf(slide))
        moveSlide(*from, to);
}

// Returns a cached image right away. Otherwise it returns nullopt and, unless a load for that URL
// is already running, starts one; imageLoaded is emitted when the image arrives. An asset path
// that does not resolve still starts loadImage, which then reports the error.
std::optional<QImage> Slideshow::image(const CanvasObject& object)
{
    if (!object.assetPath)
        return std::nullopt;
    if (const std::optional<QUrl> url = draftAssetUrl(m_draftDirectory, *object.assetPath)) {
        if (const auto cached = m_imageCache.constFind(*url); cached != m_imageCache.constEnd())
            return *cached;
        if (m_imagesLoading.contains(*url))
            return std::nullopt;
    }
    reportingFailure(this, loadImage(object));
    return std::nullopt;
}

// The object is taken by value, so the coroutine frame keeps its own copy across the suspension.
QCoro::Task<QImage> Slideshow::loadImage(CanvasObject object)
{
    const QString assetPath = object.assetPath.value_or(QString());
    const std::optional<QUrl> url = draftAssetUrl(m_draftDirectory, assetPath);
    if (!url) {
        logger().error(QStringLiteral("Retreiving image for object at: ") + assetPath);
        throw CanvasError(CanvasErrorKind::draftNotRead,
            QStringLiteral("Cannot read the image \"%1\": it is not a file inside the draft folder")
                .arg(assetPath));
    }
    if (const auto cached = m_imageCache.constFind(*url); cached != m_imageCache.constEnd())
        co_return *cached;
    // After the co_await the slideshow may have been destroyed; self is checked before any member
    // is touched.
    const QPointer<Slideshow> self(this);
    m_imagesLoading.insert(*url);
    beginFileWork();
    QImage image;
    auto read = [path = url->toLocalFile()] { return readImage(path); };
    try {
        image = co_await util::runOnQueue(m_files, std::move(read));
    } catch (...) {
        logger().error(QStringLiteral("Retreiving image for object at: ") + url->toString());
        if (self) {
            self->m_imagesLoading.remove(*url);
            self->endFileWork();
        }
        throw;
    }
    // If the slideshow is gone, the image is still returned to the awaiter, but there is no cache
    // or signal to update.
    if (!self)
        co_return image;
    m_imagesLoading.remove(*url);
    m_imageCache.insert(*url, image);
    endFileWork();
    emit imageLoaded(assetPath);
    co_return image;
}

// Out-of-range indices are logged and ignored. Selection is cleared on the slide being left, and
// the transition is previous whenever the target is not after the current index, including a move
// to the same slide.
void Slideshow::goToSlide(qsizetype index, Animation animation)
{
    if (index < 0 || index >= m_slides.size()) {
        logger().error(QStringLiteral("ignoring a move to slide %1 of %2").arg(index).arg(m_slides.size()));
        return;
    }
    sendToCurrentSlide(Slide::DeselectAll {});
    setSlideTransition(m_currentSlideIndex >= index ? SlideTransition::previous : SlideTransition::next);
    setCurrentSlideIndex(index, animation);
}

void Slideshow::goToSlide(const Slide& slide)
{
    if (const std::optional<qsizetype> index = indexOf(slide))
        goToSlide(*index, Animation::animated);
    else
        util::printLine(QStringLiteral("*** Error: couldn't find index of slide: ") + slide.description()
            + QStringLiteral(" for navigation"));
}

// The new slide copies the background and camera of the last slide, not of the current one, and
// becomes current with an animation.
void Slideshow::addSlide()
{
    const Slide& last = m_slides.constLast();
    QList<Slide> slides = m_slides;
    slides.append(newSlide(last.background(), last.cameraPosition));
    assignSlides(std::move(slides));
    goToSlide(m_slides.size() - 1, Animation::animated);
}

// The copy goes directly after the original and becomes current; Slide::duplicate gives it and its
// objects new ids and no selection.
void Slideshow::duplicateSlide(const Slide& slide)
{
    const std::optional<qsizetype> index = indexOf(slide);
    if (!index) {
        util::printLine(QStringLiteral("*** Error: couldn't find index of slide: ") + slide.description());
        return;
    }
    QList<Slide> slides = m_slides;
    slides.insert(*index + 1, m_slides.at(*index).duplicate());
    assignSlides(std::move(slides));
    goToSlide(*index + 1, Animation::animated);
}

// With a single slide nothing happens. The current index is only clamped, not shifted: deleting
// slide 0 while at index 2 of 3 leaves 2 slides, so assignSlides sets the index to 1.
void Slideshow::deleteSlide(const Slide& slide)
{
    if (m_slides.size() < 2)
        return;
    QList<Slide> slides = m_slides;
    util::removeId(slides, slide.id());
    if (!slides.isEmpty())
        assignSlides(std::move(slides));
}

void Slideshow::previousSlide()
{
    if (m_currentSlideIndex > 0)
        goToSlide(m_currentSlideIndex - 1, Animation::animated);
}

void Slideshow::nextSlide()
{
    if (m_currentSlideIndex + 1 < m_slides.size())
        goToSlide(m_currentSlideIndex + 1, Animation::animated);
}

void Slideshow::updateBackground(const SlideBackground& background, BackgroundScope scope)
{
    if (scope == BackgroundScope::currentSlide) {
        sendToCurrentSlide(Slide::UpdateBackground {background});
        return;
    }
    // Each pass copies the list, changes one slide and publishes the result, so an all-slides
    // change can emit slidesChanged once per slide.
    for (qsizetype index = 0; index < m_slides.size(); ++index) {
        QList<Slide> slides = m_slides;
        slides[index].send(Slide::UpdateBackground {background});
        assignSlides(std::move(slides));
    }
}

QCoro::Task<> Slideshow::insertImage(QUrl url, std::optional<QPointF> location)
{
    // The copy gets a new id as its name and keeps the source's suffix; a source without a suffix
    // gives a name that ends in a dot.
    const QString fileName = newCanvasIdentifier() + u'.' + QFileInfo(url.path()).suffix();
    const QUrl destination = QUrl::fromLocalFile(m_draftDirectory.toLocalFile() + u'/' + fileName);
    // The place is taken now, on the canvas the person dropped onto.
    const std::optional<QPointF> translation = location
        ? std::optional(*location - QPointF(m_canvasRect.width() / 2, m_canvasRect.height() / 2))
        : std::nullopt;
    const QPointer<Slideshow> self(this);
    auto copy = [url, destination] {
        // A link is followed, so that the draft keeps the picture even when the link later breaks.
        const QString resolved =
            url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
        util::FileStore::copyFile(resolved.isEmpty() ? url : QUrl::fromLocalFile(resolved), destination);
    };
    beginFileWork();
    try {
        co_await util::runOnQueue(m_files, std::move(copy));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("Copying asset to draft directory: ") + util::describe(error));
        if (self)
            self->endFileWork();
        throw;
    }
    if (!self)
        co_return;
    endFileWork();
    logger().debug(QStringLiteral("Copied image from %1 to %2").arg(url.toString(), destination.toString()));
    CanvasObject object = CanvasObject::image(fileName);
    if (translation)
        object.setTranslation(*translation);
    // The object lands on whatever slide is current when the copy finishes, which need not be the
    // slide that was current when the drop happened.
    sendToCurrentSlide(Slide::InsertObject {std::move(object)});
}

void Slideshow::toggleRecording()
{
    // Starting a recording returns to the first slide with no animation before the countdown; any
    // other state cancels the countdown and goes back to editing.
    if (isEditing()) {
        goToSlide(0, Animation::immediate);
        setState(State::pendingRecording(countdownSeconds));
        startCountdown();
    } else {
        cancelCountdown();
        setState(State::editing());
    }
}

// The counter lets overlapping file tasks share a single on/off signal: it fires on the step from
// 0 to 1 and on the step from 1 back to 0.
void Slideshow::beginFileWork()
{
    if (++m_fileWork == 1)
        emit isWorkingChanged(true);
}

void Slideshow::endFileWork()
{
    if (--m_fileWork == 0)
        emit isWorkingChanged(false);
}

void Slideshow::assignSlides(QList<Slide> slides)
{
    // The index is clamped before the slides are published, so listeners to slidesChanged never
    // see an index past the end of the new list.
    if (m_currentSlideIndex >= slides.size())
        setCurrentSlideIndex(slides.size() - 1, Animation::immediate);
    util::publish(this, m_slides, std::move(slides), &Slideshow::slidesChanged);
}

void Slideshow::setCurrentSlideIndex(qsizetype index, Animation animation)
{
    // The flag is recorded before the index is published, so listeners to currentSlideIndexChanged
    // can read how to animate.
    m_animatesSlideChange = animation == Animation::animated;
    util::publish(this, m_currentSlideIndex, index, &Slideshow::currentSlideIndexChanged);
}

void Slideshow::setState(State state)
{
    util::publish(this, m_state, state, &Slideshow::stateChanged);
}

void Slideshow::setSlideTransition(SlideTransition transition)
{
    util::publish(this, m_slideTransition, transition, &Slideshow::slideTransitionChanged);
}

std::optional<qsizetype> Slideshow::indexOf(const Slide& slide) const
{
    return util::indexOfId(m_slides, slide.id());
}

void Slideshow::startCountdown()
{
    // A fresh QObject serves as the scheduling context of this countdown's ticks.
    m_countdownTimer = std::make_unique<QObject>();
    scheduleCountdownTick();
}

void Slideshow::scheduleCountdownTick()
{
    // After each tick, the next one is scheduled only while m_countdownTimer is still set;
    // countdownTick can call cancelCountdown on the last second.
    m_scheduler.schedule(countdownInterval, m_countdownTimer.get(), [this] {
        countdownTick();
        if (m_countdownTimer)
            scheduleCountdownTick();
    });
}

// Example: pending with 3 seconds, the ticks give 2 and then 1, and the next tick computes 0,
// which is below 1, so the countdown is cancelled and recording starts. Ticks outside the pending
// phase change nothing.
void Slideshow::countdownTick()
{
    if (m_state.phase() != State::Phase::pendingRecording)
        return;
    const int remaining = m_state.secondsRemaining() - 1;
    if (remaining < 1) {
        cancelCountdown();
        setState(State::recording());
    } else {
        setState(State::pendingRecording(remaining));
    }
}

} // namespace tarnvik::recorder
