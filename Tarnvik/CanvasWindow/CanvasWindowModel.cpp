/*
 * Builds the canvas window's view model around one slideshow. The writer, sidebar, device menus
 * and object tools all work on that slideshow, and the recording clock runs from the start time
 * the engine reports. The slideshow's state changes are forwarded to the view, and they stop the
 * clock once recording ends. The background picker is made on demand and sends the user's choices
 * back to the slideshow as messages.
 */
#include "Tarnvik/CanvasWindow/CanvasWindowModel.h"

namespace tarnvik::app {

using recorder::MediaDevice;
using recorder::Slideshow;

CanvasWindowModel::CanvasWindowModel(std::unique_ptr<Slideshow> slideshow, util::Scheduler& scheduler,
    QUrl draftDirectory, std::unique_ptr<platform::CameraPreview> cameraPreview)
    : m_slideshow(std::move(slideshow)), m_writer(std::make_unique<recorder::SlideshowWriter>(
                                             *m_slideshow, std::move(draftDirectory), scheduler)),
      m_sidebar(*m_slideshow), m_cameraMenu(*m_slideshow->deviceManager(), MediaDevice::Kind::camera),
      m_microphoneMenu(*m_slideshow->deviceManager(), MediaDevice::Kind::microphone),
      m_cameraFeed(std::move(cameraPreview)), m_objectTools(*m_slideshow), m_clock(scheduler)
{
    // Connected before the forwarding connection, so the clock has already stopped when the view
    // reacts to stateChanged.
    connect(m_slideshow.get(), &Slideshow::stateChanged, this, [this] {
        if (!m_slideshow->isRecording())
            m_clock.stop();
    });
    connect(m_slideshow.get(), &Slideshow::stateChanged, this, &CanvasWindowModel::stateChanged);
    connect(
        &m_clock, &RecordingClock::elapsedSecondsChanged, this, &CanvasWindowModel::elapsedSecondsChanged);
    connect(m_slideshow.get(), &Slideshow::aspectRatioChanged, this, &CanvasWindowModel::aspectRatioChanged);
}

CanvasWindowModel::~CanvasWindowModel() = default;

int CanvasWindowModel::countdown() const
{
    const recorder::SlideshowState& state = m_slideshow->state();
    // During the countdown this gives the seconds remaining, for example 3, then 2, then 1; any
    // other phase gives 0.
    return state.phase() == recorder::SlideshowState::Phase::pendingRecording ? state.secondsRemaining() : 0;
}

void CanvasWindowModel::attach(Toolbar& toolbar, CanvasToolbarPresenter& presenter)
{
    m_toolbar = &toolbar;
    m_presenter = &presenter;
    emit attached();
}

void CanvasWindowModel::showBackgroundPicker()
{
    m_backgroundPicker.reset(new CanvasBackgroundPicker(
        recorder::SlideBackground::all(),
        [slideshow = QPointer(m_slideshow.get())](
            const recorder::SlideBackground& background, bool applyToAll) {
            if (slideshow)
                slideshow->send(Slideshow::UpdateBackground {background,
                    applyToAll ? Slideshow::BackgroundScope::allSlides
                               : Slideshow::BackgroundScope::currentSlide});
        },
        [self = QPointer(this)] {
            if (self)
                self->dismissBackgroundPicker();
        }));
    emit backgroundPickerChanged();
}

void CanvasWindowModel::dismissBackgroundPicker()
{
    // Dismissing a picker that is already gone emits nothing, so backgroundPickerChanged fires
    // only once.
    if (!m_backgroundPicker)
        return;
    m_backgroundPicker.reset();
    emit backgroundPickerChanged();
}

void CanvasWindowModel::performItem(const QString& identifier)
{
    if (itemHandler)
        itemHandler(identifier);
}

void CanvasWindowModel::toggleRecording()
{
    m_slideshow->send(Slideshow::ToggleRecording {});
}

void CanvasWindowModel::setRecordingStartTime(std::optional<double> time)
{
    m_slideshow->setRecordingStartTime(time);
    // A missing time, or a time reported outside recording, stops the clock instead of starting
    // it.
    if (time && m_slideshow->isRecording())
        m_clock.start(*time);
    else
        m_clock.stop();
}

} // namespace tarnvik::app
