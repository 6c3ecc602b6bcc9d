#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"

#include "Platform/Integration/Integration.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/AppServices/AppGlobals.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"
#include "Tarnvik/WindowKit/Screens.h"
#include "Util/Error.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// The canvas window's QML module (Tarnvik.CanvasWindow) is a static plugin; importing it here makes it
// part of whatever links the application library (the slide views it shows are imported by the shell).
Q_IMPORT_QML_PLUGIN(Tarnvik_CanvasWindowPlugin)

namespace tarnvik::app {

using recorder::Slide;
using recorder::Slideshow;
using recorder::SlideshowState;

namespace {

const QUrl canvasWindowView {QStringLiteral("qrc:/qt/qml/Tarnvik/CanvasWindow/CanvasWindowView.qml")};

// Writes what the draft writer still holds back, then runs `then` once it is on disk.
QCoro::Task<> writeDraftThen(recorder::SlideshowWriter& writer, std::function<void()> then)
{
    co_await writer.flush();
    then();
}

} // namespace

// Hears one engine, and keeps it until it has reported its end; the controller tells its engines
// apart by them.
class CanvasRecorderWindowController::EngineReports final : public RecordingDelegate {
public:
    explicit EngineReports(CanvasRecorderWindowController& controller) : m_controller(&controller) { }

    std::shared_ptr<CanvasRecordingEngine> engine;

    void recordingDidStart() override
    {
        if (m_controller)
            m_controller->recordingDidStart(engine.get());
    }
    void recordingDidFinish(const QUrl& url) override
    {
        if (m_controller)
            m_controller->recordingDidFinish(engine.get(), url);
    }
    void recordingDidFail(const ScreenRecorderEngineError& error) override
    {
        if (m_controller)
            m_controller->recordingDidFail(engine.get(), error);
    }

private:
    QPointer<CanvasRecorderWindowController> m_controller;
};

CanvasWindowServices CanvasWindowServices::system()
{
    return {app::fileStore(), &util::MainThreadScheduler::shared(),
        [] { return std::make_unique<recorder::DeviceManager>(); }, screenRecorderEngineFactory(),
        [](HostingWindowController& controller) { return std::make_shared<WindowCanvasDialogs>(controller); },
        platform::integration().makeWindowSystem(),
        [] { return platform::integration().makeCameraPreview(); }};
}

std::unique_ptr<CanvasWindowModel> CanvasRecorderWindowController::makeModel(CanvasWindowServices& services)
{
    const QUrl draftDirectory = services.fileStore.canvasDraftDirectory();
    auto slideshow =
        std::make_unique<Slideshow>(draftDirectory, *services.scheduler, services.makeDeviceManager());
    return std::make_unique<CanvasWindowModel>(
        std::move(slideshow), *services.scheduler, draftDirectory, services.makeCameraPreview());
}

CanvasRecorderWindowController::CanvasRecorderWindowController(
    std::shared_ptr<auth::Session> session, AppProxy& proxy, CanvasWindowServices services)
    : HostingWindowController(WindowKind::canvas, canvasWindowView, makeModel(services)),
      m_session(std::move(session)), m_proxy(proxy), m_services(std::move(services)),
      m_model(static_cast<CanvasWindowModel*>(&model()))
{
    QQuickView& view = window();
    m_editedMark = std::make_unique<WindowEditedMark>(view, QStringLiteral("Canvas[*]"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setMinimumSize(QSize(800, 600));
    view.resize(QSize(1200, 800));
    m_frameAutosave = std::make_unique<WindowFrameAutosave>(view, QStringLiteral("Canvas"));
    m_pinning = std::make_unique<QtWindowPinning>(view, *m_services.windowSystem);
    m_presenter = std::make_unique<CanvasToolbarPresenter>(toolbar(), *m_pinning);
    m_dialogs = m_services.makeDialogs(*this);
    m_model->attach(toolbar(), *m_presenter);
    m_model->itemHandler = [this](const QString& identifier) { performToolbarItem(identifier); };
    grantDeviceAccess();
    subscribeToSlideshow();
    connect(&writer(), &recorder::SlideshowWriter::saveFailed, this,
        [this](const QString& reason) { tellDraftNotSaved(reason); });
    connect(&writer(), &recorder::SlideshowWriter::saved, this, [this] { m_isDraftFailureTold = false; });
}

void CanvasRecorderWindowController::showWindow()
{
    HostingWindowController::showWindow();
    // Asked over the window, so only once it is on screen: a question that cannot be shown must not
    // count as "start fresh", which deletes the draft.
    if (!m_hasCheckedForDraft) {
        m_hasCheckedForDraft = true;
        checkForDraft();
    }
}

CanvasRecorderWindowController::~CanvasRecorderWindowController()
{
    // An engine still running here was not stopped by a close (the program is ending): stop it so that
    // its file is finished. The draft writer, which goes with the model, writes what it held back.
    if (m_engine)
        m_engine->stopRecording();
}

void CanvasRecorderWindowController::grantDeviceAccess()
{
    using recorder::DeviceManager;
    using recorder::MediaDevice;
    // The desktop asks no consent per application for cameras and microphones: what the program can
    // open it may use, and the device manager switches a choice off while it has no device. The
    // platform lists its devices after the window is made, so a choice switched on before has been
    // switched off again for want of devices: the first list switches it on, with its first device.
    DeviceManager* devices = slideshow().deviceManager();
    const auto grant = [this, devices](MediaDevice::Kind kind, void (DeviceManager::*set)(MediaDevice),
                           const MediaDevice& (DeviceManager::*value)() const,
                           const QList<platform::CaptureDevice>& (DeviceManager::*list)() const,
                           void (DeviceManager::*listChanged)(const QList<platform::CaptureDevice>&)) {
        const auto switchOn = [devices, kind, set] {
            (devices->*set)({.kind = kind, .isAuthorized = true, .isOn = true});
        };
        switchOn();
        if ((devices->*list)().isEmpty())
            connect(
                devices, listChanged, this,
                [devices, value, switchOn] {
                    if (!(devices->*value)().device)
                        switchOn();
                },
                Qt::SingleShotConnection);
    };
    grant(MediaDevice::Kind::camera, &DeviceManager::setCamera, &DeviceManager::camera,
        &DeviceManager::cameras, &DeviceManager::camerasChanged);
    grant(MediaDevice::Kind::microphone, &DeviceManager::setMicrophone, &DeviceManager::microphone,
        &DeviceManager::microphones, &DeviceManager::microphonesChanged);
}

void CanvasRecorderWindowController::subscribeToSlideshow()
{
    slideshow().setAspectRatio(util::AspectRatio::widescreen);
    util::subscribe(&slideshow(), &Slideshow::state, &Slideshow::stateChanged, this,
        [this](const SlideshowState& state) { slideshowStateDidChange(state); });
    connect(&slideshow(), &Slideshow::slidesChanged, this, [this] {
        selectionDidChange();
        m_editedMark->setEdited(slideshow().isDirty());
    });
}

void CanvasRecorderWindowController::selectionDidChange()
{
    const QList<recorder::CanvasObject> selected = slideshow().selectedObjects();
    m_presenter->selectionDidChange(
        slideshow().selection(), selected.isEmpty() ? std::nullopt : std::optional(selected.constFirst().id));
}

void CanvasRecorderWindowController::slideshowStateDidChange(const SlideshowState& state)
{
    m_presenter->stateDidChange(state);
    switch (state.phase()) {
    case SlideshowState::Phase::pendingRecording:
        break;
    case SlideshowState::Phase::recording:
        m_pendingStart = std::make_unique<QObject>();
        m_services.scheduler->schedule(
            recordingStartDelay, m_pendingStart.get(), [this] { startRecording(); });
        break;
    case SlideshowState::Phase::editing:
        // A stop inside the delay cancels the start: no engine is made for a recording already over.
        m_pendingStart.reset();
        m_model->setRecordingStartTime(std::nullopt);
        stopRecordingEngine();
        break;
    }
}

void CanvasRecorderWindowController::stopRecordingEngine()
{
    // The engine stays, with its reports, until it reports the finished file.
    if (const std::shared_ptr<CanvasRecordingEngine> engine = std::exchange(m_engine, nullptr))
        engine->stopRecording();
}

QRectF CanvasRecorderWindowController::captureRegion(const QPoint& contentOrigin, const QRectF& canvasRect)
{
    return canvasRect.translated(contentOrigin);
}

void CanvasRecorderWindowController::startRecording()
{
    m_pendingStart.reset();
    util::printLine(QStringLiteral("Starting recording..."));
    // One engine at a time: one still running would go on capturing with nobody to stop it.
    stopRecordingEngine();

    const auto fail = [this](const std::exception& error) {
        logger().error(QStringLiteral("starting the canvas recording: ") + util::describe(error));
        m_engine.reset();
        if (!slideshow().isEditing())
            slideshow().send(Slideshow::ToggleRecording {});
        tellRecordingFailed(util::describe(error));
    };
    QUrl recordingUrl;
    try {
        recordingUrl = m_services.fileStore.createRecordingUrl(
            util::FileStore::RecordingKind::canvas, QStringLiteral("mp4"));
    } catch (const std::exception& error) {
        fail(error);
        return;
    }
    ScreenRecorderConfiguration configuration(recordingUrl);
    const QRectF canvasRect = slideshow().canvasRect();
    configuration.mode = ScreenRecorderConfiguration::Mode::canvas;
    configuration.showCursor = false;
    configuration.showClicks = false;
    configuration.captureRegion = captureRegion(window().mapToGlobal(QPoint(0, 0)), canvasRect);
    if (const QScreen* screen = window().screen())
        configuration.displayID = Screens::displayID(*screen);
    const recorder::MediaDevice& microphone = slideshow().deviceManager()->microphone();
    if (microphone.isOn)
        configuration.microphone = microphone.device;
    configuration.captureSystemAudio = false;
    configuration.size = canvasRect.size();
    m_model->setRecordingStartTime(std::nullopt);

    auto reports = std::make_shared<EngineReports>(*this);
    try {
        reports->engine = m_services.makeEngine(configuration, reports);
    } catch (const std::exception& error) {
        fail(error);
        return;
    }
    m_engine = reports->engine;
    m_recordings.append(reports);
    m_engine->startRecording();
}

void CanvasRecorderWindowController::recordingDidStart(const CanvasRecordingEngine* engine)
{
    logger().debug(QStringLiteral("recordingDidStart()"));
    if (engine && engine == m_engine.get())
        m_model->setRecordingStartTime(m_engine->recordingStartTime());
}

void CanvasRecorderWindowController::recordingDidFinish(const CanvasRecordingEngine* engine, const QUrl& url)
{
    // The engine's capture session reports here, as a capture session's delegate would hear it.
    logger().debug(QStringLiteral("captureSessionDidFinish: ") + url.toString());
    logger().debug(QStringLiteral("recordingDidFinish() - url: ") + url.toString());
    uploadRecording(url);
    recordingDidEnd(engine);
}

void CanvasRecorderWindowController::recordingDidFail(
    const CanvasRecordingEngine* engine, const ScreenRecorderEngineError& error)
{
    logger().debug(QStringLiteral("captureSessionDidFail: ") + util::describe(error));
    logger().error(QStringLiteral("canvas recording failed: ") + util::describe(error));
    const bool wasCurrent = engine && engine == m_engine.get();
    if (const std::optional<QUrl>& kept = error.keptFile())
        uploadRecording(*kept);
    recordingDidEnd(engine);
    if (wasCurrent && !slideshow().isEditing())
        slideshow().send(Slideshow::ToggleRecording {});
    tellRecordingFailed(util::describe(error));
}

bool CanvasRecorderWindowController::isRecording() const
{
    return !slideshow().isEditing() || !m_recordings.isEmpty();
}

void CanvasRecorderWindowController::finishRecording(std::function<void()> finished)
{
    if (!slideshow().isEditing())
        slideshow().send(Slideshow::ToggleRecording {});
    // The draft is a file of this window too: the program's end waits for it as for the movies.
    std::function<void()> writeDraft = [self = QPointer(this), finished = std::move(finished)] {
        if (self)
            writeDraftThen(self->writer(), finished);
        else
            finished();
    };
    if (m_recordings.isEmpty()) {
        writeDraft();
        return;
    }
    m_finishWaiters.push_back(std::move(writeDraft));
}

void CanvasRecorderWindowController::recordingDidEnd(const CanvasRecordingEngine* engine)
{
    if (engine && engine == m_engine.get())
        m_engine.reset();
    // Taken out, not destroyed here: the engine reports through it.
    std::shared_ptr<EngineReports> ended;
    for (qsizetype index = 0; index < m_recordings.size(); ++index) {
        if (m_recordings[index]->engine.get() == engine)
            ended = m_recordings.takeAt(index);
    }
    if (m_recordings.isEmpty()) {
        for (const std::function<void()>& waiter : std::exchange(m_finishWaiters, {}))
            waiter();
    }
    if (m_closesAfterRecording && m_recordings.isEmpty()) {
        m_closesAfterRecording = false;
        util::dispatchToMain(this, [this] { close(); });
    }
}

void CanvasRecorderWindowController::uploadRecording(const QUrl& url)
{
    m_proxy.perform(AppAction::session(SessionAction::uploadRecording(url)));
}

QCoro::Task<> CanvasRecorderWindowController::tellRecordingFailed(QString reason)
{
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    co_await dialogs->tell(QStringLiteral("The recording could not be made"), reason);
}

QCoro::Task<> CanvasRecorderWindowController::tellDraftNotSaved(QString reason)
{
    // Every change tries again; one message until a save works.
    if (std::exchange(m_isDraftFailureTold, true))
        co_return;
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    co_await dialogs->tell(QStringLiteral("Your slides could not be saved"),
        reason
            + QStringLiteral(
                "\n\nThe slides stay open in this window; each change tries to save them again."));
}

void CanvasRecorderWindowController::performToolbarItem(const QString& identifier)
{
    if (identifier == CanvasToolbarPresenter::addText)
        slideshow().sendToCurrentSlide(Slide::InsertText {});
    else if (identifier == CanvasToolbarPresenter::addEmoji)
        slideshow().sendToCurrentSlide(Slide::InsertEmoji {});
    else if (identifier == CanvasToolbarPresenter::selectImage)
        selectImage();
    else if (identifier == CanvasToolbarPresenter::selectBackground)
        m_model->showBackgroundPicker();
    else if (identifier == CanvasToolbarPresenter::deleteObjects)
        slideshow().sendToCurrentSlide(Slide::DeleteSelectedObjects {});
    else if (identifier == CanvasToolbarPresenter::record)
        slideshow().send(Slideshow::ToggleRecording {});
    else
        logger().error(QStringLiteral("Unhandled toolbar identifier: ") + identifier);
}

QCoro::Task<> CanvasRecorderWindowController::selectImage()
{
    const QPointer self(this);
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    const QList<QUrl> files = co_await dialogs->chooseImages();
    if (!self)
        co_return;
    for (const QUrl& file : files)
        slideshow().send(Slideshow::InsertImage {file, std::nullopt});
}

QCoro::Task<> CanvasRecorderWindowController::checkForDraft()
{
    if (!writer().hasDraft())
        co_return;
    const QPointer self(this);
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    const AlertAnswer answer = co_await dialogs->ask(QStringLiteral("Restore last draft?"),
        QStringLiteral(
            "You have work-in-progress that hasn't been saved. Do you want to restore your last draft?"),
        QStringLiteral("Use last draft"), QStringLiteral("No, delete and start fresh"),
        SecondButtonRole::destructive);
    if (!self)
        co_return;
    // Only the explicit button deletes. Escape restores: a draft left on disk unrestored would be
    // overwritten by this window's first change, as the window keeps its own work in the same file.
    const bool restore = answer != AlertAnswer::secondButton;
    std::optional<QString> failure;
    try {
        if (restore)
            co_await writer().restoreLastDraft();
        else
            co_await writer().deleteDraft();
    } catch (const std::exception& error) {
        failure = util::describe(error);
    }
    if (failure && self)
        co_await dialogs->tell(restore ? QStringLiteral("The last draft could not be restored")
                                       : QStringLiteral("The last draft could not be deleted"),
            *failure);
}

bool CanvasRecorderWindowController::windowShouldClose()
{
    if (m_mayClose)
        return true;
    if (m_isConfirmingClose)
        return false;
    // Whatever is answered, the draft holds every change until now: the program may end while asking.
    writer().writePendingChanges();
    // A running recording stops only when the user says so; a countdown just ends.
    if (slideshow().isRecording()) {
        confirmStopAndClose();
        return false;
    }
    if (!slideshow().isEditing())
        slideshow().send(Slideshow::ToggleRecording {});
    // A stopped engine's movie goes to the upload before the window closes.
    if (!m_recordings.isEmpty()) {
        m_closesAfterRecording = true;
        return false;
    }
    if (m_isWorkGivenUp || !slideshow().isDirty())
        deleteDraftAndClose();
    else
        confirmClose();
    return false;
}

QCoro::Task<> CanvasRecorderWindowController::confirmClose()
{
    m_isConfirmingClose = true;
    const QPointer self(this);
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    const AlertAnswer answer =
        co_await dialogs->ask(QStringLiteral("Are you sure you want to close the window?"),
            QStringLiteral("All in-progress work will be lost, this cannot be undone."),
            QStringLiteral("Yes"), QStringLiteral("Cancel"), SecondButtonRole::cancel);
    if (!self)
        co_return;
    m_isConfirmingClose = false;
    if (answer == AlertAnswer::firstButton)
        co_await deleteDraftAndClose();
}

QCoro::Task<> CanvasRecorderWindowController::confirmStopAndClose()
{
    m_isConfirmingClose = true;
    const QPointer self(this);
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    const bool hasWork = slideshow().isDirty();
    QString consequences = QStringLiteral("The recording stops and its movie goes on to the upload.");
    if (hasWork)
        consequences += QStringLiteral(" All in-progress work will be lost, this cannot be undone.");
    const AlertAnswer answer =
        co_await dialogs->ask(QStringLiteral("Stop the recording and close the window?"), consequences,
            QStringLiteral("Stop and Close"), QStringLiteral("Cancel"), SecondButtonRole::cancel);
    if (!self)
        co_return;
    m_isConfirmingClose = false;
    if (answer != AlertAnswer::firstButton)
        co_return;
    // The user was told the work goes: closing does not ask about it again.
    m_isWorkGivenUp = hasWork;
    if (!slideshow().isEditing())
        slideshow().send(Slideshow::ToggleRecording {});
    // Queued: the answer may come while the window is still handling the close that asked.
    util::dispatchToMain(this, [this] { close(); });
}

QCoro::Task<> CanvasRecorderWindowController::deleteDraftAndClose()
{
    m_isConfirmingClose = true;
    const QPointer self(this);
    const std::shared_ptr<CanvasDialogs> dialogs = m_dialogs;
    try {
        co_await writer().deleteDraft();
    } catch (const std::exception& error) {
        // The window still closes: what stays of the draft is offered again next time.
        logger().error(QStringLiteral("deleting the canvas draft: ") + util::describe(error));
    }
    if (!self)
        co_return;
    m_isConfirmingClose = false;
    m_mayClose = true;
    close();
}

} // namespace tarnvik::app
