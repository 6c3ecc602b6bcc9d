#pragma once

#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "Recorder/LiveCamera/CameraFeed.h"
#include "Tarnvik/CanvasWindow/CanvasBackgroundPicker.h"
#include "Tarnvik/CanvasWindow/CanvasDeviceMenu.h"
#include "Tarnvik/CanvasWindow/CanvasObjectTools.h"
#include "Tarnvik/CanvasWindow/CanvasToolbarPresenter.h"
#include "Tarnvik/CanvasWindow/SlideshowSidebar.h"
#include "Tarnvik/Recording/RecordingClock.h"
#include "Tarnvik/WindowKit/Toolbar.h"
#include "Util/DeleteLater.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tarnvik::app {

// What the canvas window's view (CanvasWindowView.qml) shows and calls: the slideshow with its draft
// writer, the toolbar and its layout, the sidebar, the device menus, the camera bubble's picture, the
// object tools, the background picker while its sheet is open, the countdown and the elapsed time. It owns
// the slideshow; the window controller attaches the toolbar and acts on the toolbar's items. Main thread
// only.
class CanvasWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the canvas window")
    Q_PROPERTY(tarnvik::recorder::Slideshow* slideshow READ slideshow CONSTANT)
    Q_PROPERTY(tarnvik::app::Toolbar* toolbar READ toolbar NOTIFY attached)
    Q_PROPERTY(tarnvik::app::CanvasToolbarPresenter* presenter READ presenter NOTIFY attached)
    Q_PROPERTY(tarnvik::app::SlideshowSidebar* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(tarnvik::app::CanvasDeviceMenu* cameraMenu READ cameraMenu CONSTANT)
    Q_PROPERTY(tarnvik::app::CanvasDeviceMenu* microphoneMenu READ microphoneMenu CONSTANT)
    // The camera bubble's live picture; the bubble chooses its camera.
    Q_PROPERTY(tarnvik::recorder::CameraFeed* cameraFeed READ cameraFeed CONSTANT)
    Q_PROPERTY(tarnvik::app::CanvasObjectTools* objectTools READ objectTools CONSTANT)
    // Present while the background picker's sheet is open.
    Q_PROPERTY(tarnvik::app::CanvasBackgroundPicker* backgroundPicker READ backgroundPicker NOTIFY
            backgroundPickerChanged)
    // Width over height of the slides.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY aspectRatioChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    // The count the countdown shows; 0 outside the countdown.
    Q_PROPERTY(int countdown READ countdown NOTIFY stateChanged)
    // The record control's time, once a second: the whole seconds since the engine started the
    // recording and "00:05"; zero until then and outside recording.
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedSecondsChanged)

public:
    CanvasWindowModel(std::unique_ptr<recorder::Slideshow> slideshow, util::Scheduler& scheduler,
        QUrl draftDirectory, std::unique_ptr<platform::CameraPreview> cameraPreview);
    ~CanvasWindowModel() override;

    recorder::Slideshow* slideshow() const { return m_slideshow.get(); }
    recorder::SlideshowWriter& writer() const { return *m_writer; }
    Toolbar* toolbar() const { return m_toolbar; }
    CanvasToolbarPresenter* presenter() const { return m_presenter; }
    SlideshowSidebar* sidebar() { return &m_sidebar; }
    CanvasDeviceMenu* cameraMenu() { return &m_cameraMenu; }
    CanvasDeviceMenu* microphoneMenu() { return &m_microphoneMenu; }
    recorder::CameraFeed* cameraFeed() { return &m_cameraFeed; }
    CanvasObjectTools* objectTools() { return &m_objectTools; }
    CanvasBackgroundPicker* backgroundPicker() const { return m_backgroundPicker.get(); }
    double aspectRatio() const { return m_slideshow->aspectRatio().widthRatio(); }
    bool isEditing() const { return m_slideshow->isEditing(); }
    bool isRecording() const { return m_slideshow->isRecording(); }
    int countdown() const;
    int elapsedSeconds() const { return m_clock.elapsedSeconds(); }
    QString elapsedText() const { return m_clock.elapsedText(); }
    // When the engine started the recording (the slideshow's recordingStartTime()); the elapsed time
    // counts from it while the slideshow records.
    void setRecordingStartTime(std::optional<double> time);

    void attach(Toolbar& toolbar, CanvasToolbarPresenter& presenter);
    // Opens the picker's sheet afresh: nothing chosen, the toggle off.
    void showBackgroundPicker();
    void dismissBackgroundPicker();

    // Called with the identifier of each toolbar item the user clicks.
    std::function<void(const QString& identifier)> itemHandler;

    Q_INVOKABLE void performItem(const QString& identifier);
    Q_INVOKABLE void toggleRecording();

signals:
    void attached();
    void backgroundPickerChanged();
    void stateChanged();
    void aspectRatioChanged();
    void elapsedSecondsChanged(int elapsedSeconds);

private:
    // Declared first: everything below refers to it.
    std::unique_ptr<recorder::Slideshow> m_slideshow;
    std::unique_ptr<recorder::SlideshowWriter> m_writer;
    QPointer<Toolbar> m_toolbar;
    QPointer<CanvasToolbarPresenter> m_presenter;
    SlideshowSidebar m_sidebar;
    CanvasDeviceMenu m_cameraMenu;
    CanvasDeviceMenu m_microphoneMenu;
    recorder::CameraFeed m_cameraFeed;
    CanvasObjectTools m_objectTools;
    // The sheet's view may still be drawing the picker when it is dismissed from one of its own buttons.
    util::LaterPtr<CanvasBackgroundPicker> m_backgroundPicker;
    RecordingClock m_clock;
};

} // namespace tarnvik::app
