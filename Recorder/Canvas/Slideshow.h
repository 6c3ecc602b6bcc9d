#pragma once

#include "Recorder/Canvas/Slide.h"
#include "Recorder/Canvas/SlideshowState.h"
#include "Recorder/Devices/DeviceManager.h"
#include "Util/AspectRatio.h"
#include "Util/Scheduler.h"
#include "Util/SerialQueue.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tarnvik::recorder {

// The controller of one canvas presentation while it is edited, presented and recorded: the slides, the
// current slide, the 3-2-1 countdown and the recording state. Views read its properties, which notify on
// every assignment, and change it through send(), sendToCurrentSlide(), the current slide, the selected
// object and the move operations. Main thread only.
//
// Every operation keeps at least one slide and a current slide index inside the list.
//
// File work (copying an inserted image into the draft folder, reading an image for its views) runs on
// the worker "com.tarnvik.canvas.files" and resumes on the main thread; `isWorking` is true while any
// of it is under way. Work started by an action reports its failure through fileWorkFailed().
class Slideshow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<tarnvik::recorder::Slide> slides READ slides WRITE setSlides NOTIFY slidesChanged)
    Q_PROPERTY(qsizetype currentSlideIndex READ currentSlideIndex NOTIFY currentSlideIndexChanged)
    Q_PROPERTY(tarnvik::recorder::SlideshowState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool annotationToolsEnabled READ annotationToolsEnabled NOTIFY annotationToolsEnabledChanged)
    Q_PROPERTY(tarnvik::util::AspectRatio aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY
            aspectRatioChanged)
    Q_PROPERTY(SlideTransition slideTransition READ slideTransition NOTIFY slideTransitionChanged)
    // Whether the last change of the current slide should be animated; read it when the index changes.
    Q_PROPERTY(bool animatesSlideChange READ animatesSlideChange NOTIFY currentSlideIndexChanged)
    // The canvas's frame in the window, written by the slide container on every layout; notifies nobody.
    Q_PROPERTY(QRectF canvasRect READ canvasRect WRITE setCanvasRect)
    // The canvas's own camera and microphone, shared with no other recorder.
    Q_PROPERTY(tarnvik::recorder::DeviceManager* deviceManager READ deviceManager CONSTANT)
    // Whether an image is being copied into the draft folder or read from it.
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    // Neither counting down nor recording.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)

public:
    using State = SlideshowState;

    enum class Selection {
        single = 1,
        multiple,
    };
    Q_ENUM(Selection)

    enum class SlideTransition {
        next = 1,
        previous,
    };
    Q_ENUM(SlideTransition)

    enum class Animation {
        animated = 1,
        immediate,
    };

    enum class BackgroundScope {
        currentSlide = 1,
        allSlides,
    };

    // The actions of send().
    struct SlideAction {
        Slide::Action action; // for the current slide
    };
    struct InsertImage {
        QUrl url;
        std::optional<QPointF> location; // in the canvas, from its top-left corner
    };
    struct UpdateBackground {
        SlideBackground background;
        BackgroundScope scope;
    };
    struct GoToSlide {
        Slide slide;
    };
    struct DuplicateSlide {
        Slide slide;
    };
    struct DeleteSlide {
        Slide slide;
    };
    struct SwitchCamera {
        platform::CaptureDevice device;
    };
    struct SwitchMicrophone {
        platform::CaptureDevice device;
    };
    // Handed to actionHandler, which opens the background picker or the image chooser.
    struct SelectBackground { };
    struct SelectImage { };
    struct AddSlide { };
    struct PreviousSlide { };
    struct NextSlide { };
    struct DeleteCurrentSlide { };
    struct ToggleCamera { };
    struct ToggleMic { };
    struct FlipCamera { };
    struct ToggleRecording { };

    using Action = std::variant<SlideAction, InsertImage, UpdateBackground, GoToSlide, DuplicateSlide,
        DeleteSlide, SwitchCamera, SwitchMicrophone, SelectBackground, SelectImage, AddSlide, PreviousSlide,
        NextSlide, DeleteCurrentSlide, ToggleCamera, ToggleMic, FlipCamera, ToggleRecording>;

    static constexpr std::chrono::milliseconds countdownInterval {1000};
    static constexpr int countdownSeconds = 3;
    // Image files larger than this are not read: no picture a slide shows needs more.
    static constexpr qint64 maximumImageFileBytes = 256 * 1024 * 1024;

    // Starts with one empty slide on a random gradient, with a device manager of its own over the
    // machine's devices. Creates the draft folder, into which inserted images are copied, when it is
    // missing (a failure shows when an image is inserted).
    explicit Slideshow(QUrl draftDirectory, QObject* parent = nullptr);
    Slideshow(QUrl draftDirectory, util::Scheduler& scheduler, std::unique_ptr<DeviceManager> deviceManager,
        QObject* parent = nullptr);
    ~Slideshow() override;

    DeviceManager* deviceManager() const { return m_deviceManager.get(); }

    const QList<Slide>& slides() const { return m_slides; }
    // An empty list is refused (logged); the current index is moved onto the last slide when the list
    // is shorter than it.
    void setSlides(QList<Slide> slides);
    qsizetype currentSlideIndex() const { return m_currentSlideIndex; }
    const State& state() const { return m_state; }
    bool annotationToolsEnabled() const { return m_annotationToolsEnabled; }
    const util::AspectRatio& aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const util::AspectRatio& aspectRatio);
    SlideTransition slideTransition() const { return m_slideTransition; }
    bool animatesSlideChange() const { return m_animatesSlideChange; }

    const QRectF& canvasRect() const { return m_canvasRect; }
    void setCanvasRect(const QRectF& rect) { m_canvasRect = rect; }
    QSizeF canvasSize() const { return m_canvasRect.size(); }
    // The frame each object view last reported, in canvas coordinates; notifies nobody.
    const QHash<QString, QRectF>& rectCache() const { return m_rectCache; }
    Q_INVOKABLE void cacheObjectRect(const QString& objectId, const QRectF& rect)
    {
        m_rectCache.insert(objectId, rect);
    }

    // Receives SelectBackground and SelectImage.
    std::function<void(const Action&)> actionHandler;

    // When the capture engine reported the recording's start: its recordingStartTime(), MediaClock
    // seconds. Set by the canvas window.
    const std::optional<double>& recordingStartTime() const { return m_recordingStartTime; }
    void setRecordingStartTime(std::optional<double> time) { m_recordingStartTime = time; }
    // Seconds since the recording started, on the same clock; 0 before the start is known.
    double recordingDuration() const;

    void send(const Action& action);
    void sendToCurrentSlide(const Slide::Action& action);
    // send() with ToggleRecording, for views that start and stop a presentation.
    Q_INVOKABLE void sendToggleRecording() { send(ToggleRecording {}); }

    const Slide& currentSlide() const { return m_slides.at(m_currentSlideIndex); }
    // Replaces the current slide in one assignment of the slide list.
    void setCurrentSlide(Slide slide);
    bool isEditing() const { return m_state.phase() == State::Phase::editing; }
    bool isRecording() const { return m_state.phase() == State::Phase::recording; }
    bool hasSelection() const { return currentSlide().hasSelection(); }
    std::optional<Selection> selection() const;
    QList<CanvasObject> selectedObjects() const { return currentSlide().selectedObjects(); }
    // The first selected object. Writing one replaces the object with its id on the current slide;
    // writing nothing changes nothing.
    std::optional<CanvasObject> selectedObject() const;
    void setSelectedObject(const std::optional<CanvasObject>& object);
    // Whether any slide holds an object; the number of slides does not count.
    bool isDirty() const;

    // The 1-based place of the slide with that id; 1 when there is none.
    qsizetype number(const Slide& slide) const;
    bool isSelected(const Slide& slide) const;
    // Moves the slide so that it ends at the target index; the current slide stays the same slide.
    // Indices outside the list, and ids that name no slide, change nothing.
    void moveSlide(qsizetype from, qsizetype to);
    void moveSlide(const Slide& slide, const Slide& target);
    void moveSlide(const Slide& slide, qsizetype to);

    bool isWorking() const { return m_fileWork > 0; }

    // The picture of an image object when it has been read; otherwise nothing, while it is read on the
    // worker: imageLoaded() follows, or an error line and fileWorkFailed() when it cannot be read (the
    // next call then tries again). Each file is read once and then kept.
    std::optional<QImage> image(const CanvasObject& object);
    // Reads the picture of an image object on the worker, or gives the one read before. Throws
    // CanvasError (logged) when the object names no file inside the draft folder or the file is no
    // picture: a link, not a regular file, too large, not an image.
    QCoro::Task<QImage> loadImage(CanvasObject object);

    // The one way the current slide changes: the slide left keeps no selection. An index outside the
    // list changes nothing (and is logged).
    void goToSlide(qsizetype index, Animation animation);
    void goToSlide(const Slide& slide);
    void addSlide();
    void duplicateSlide(const Slide& slide);
    // Ignored while only one slide is left.
    void deleteSlide(const Slide& slide);
    void previousSlide();
    void nextSlide();
    void updateBackground(const SlideBackground& background, BackgroundScope scope);
    // Copies the image into the draft folder under a new name (on the worker), then puts it on the
    // current slide, centred on the location when one is given. A failure is logged and thrown, and
    // nothing is inserted.
    QCoro::Task<> insertImage(QUrl url, std::optional<QPointF> location);
    // From editing: the first slide and the countdown 3, 2, 1, one step a second, then recording.
    // Otherwise back to editing, cancelling the countdown.
    void toggleRecording();

signals:
    void slidesChanged(const QList<tarnvik::recorder::Slide>& slides);
    void currentSlideIndexChanged(qsizetype currentSlideIndex);
    void stateChanged(const tarnvik::recorder::SlideshowState& state);
    void annotationToolsEnabledChanged(bool annotationToolsEnabled);
    void aspectRatioChanged(const tarnvik::util::AspectRatio& aspectRatio);
    void slideTransitionChanged(tarnvik::recorder::Slideshow::SlideTransition slideTransition);
    void isWorkingChanged(bool isWorking);
    // The picture of the image objects with this asset path can be shown now.
    void imageLoaded(const QString& assetPath);
    // File work started by an action or by image() failed; the message says what and why.
    void fileWorkFailed(const QString& message);

private:
    void passToActionHandler(const Action& action);
    // Publishes the list, first moving the current index onto it when the list got shorter, so that
    // every observer finds a current slide.
    void assignSlides(QList<Slide> slides);
    void setCurrentSlideIndex(qsizetype index, Animation animation);
    void setState(State state);
    void setSlideTransition(SlideTransition transition);
    std::optional<qsizetype> indexOf(const Slide& slide) const;
    void startCountdown();
    void scheduleCountdownTick();
    void countdownTick();
    void cancelCountdown() { m_countdownTimer.reset(); }
    void beginFileWork();
    void endFileWork();

    QList<Slide> m_slides;
    qsizetype m_currentSlideIndex = 0;
    State m_state;
    bool m_annotationToolsEnabled = true;
    util::AspectRatio m_aspectRatio = util::AspectRatio::widescreenPortrait;
    SlideTransition m_slideTransition = SlideTransition::next;
    bool m_animatesSlideChange = false;
    std::optional<double> m_recordingStartTime;
    QRectF m_canvasRect;
    QHash<QString, QRectF> m_rectCache;
    const QUrl m_draftDirectory;
    QHash<QUrl, QImage> m_imageCache;
    QSet<QUrl> m_imagesLoading;
    int m_fileWork = 0;
    util::Scheduler& m_scheduler;
    std::unique_ptr<DeviceManager> m_deviceManager;
    // The countdown's context: present only while it runs, and destroying it cancels the next tick.
    std::unique_ptr<QObject> m_countdownTimer;
    // Last: its work holds copies only, and finishes before the members above go.
    util::SerialQueue m_files {QStringLiteral("com.tarnvik.canvas.files")};
};

} // namespace tarnvik::recorder
