#pragma once

#include "Recorder/Upload/RecordingUploadViewModel.h"
#include "Tarnvik/Upload/VideoSaver.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QWindow;

namespace tarnvik::platform {
class Workspace;
}

namespace tarnvik::app {

class AppProxy;

// What the upload window's view (UploadWindowContentView.qml) is given: the window's model and saver,
// whether the file is a fresh recording, the word its texts use for the file, which of the model's errors
// its alert tells (the series list's failure is told where a series is chosen instead), and the actions
// on the uploaded video's link. Main thread only.
class UploadWindowContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the upload window")
    Q_PROPERTY(tarnvik::recorder::RecordingUploadViewModel* viewModel READ viewModel CONSTANT)
    Q_PROPERTY(tarnvik::app::VideoSaver* saver READ saver CONSTANT)
    Q_PROPERTY(bool isRecording READ isRecording CONSTANT)
    Q_PROPERTY(QString kindWord READ kindWord CONSTANT)
    Q_PROPERTY(QString capitalizedKindWord READ capitalizedKindWord CONSTANT)
    Q_PROPERTY(QString seriesFetchFailure READ seriesFetchFailure NOTIFY seriesFetchFailureChanged)

public:
    UploadWindowContent(std::shared_ptr<recorder::RecordingUploadViewModel> viewModel,
        std::shared_ptr<VideoSaver> saver, bool isRecording, platform::Workspace& workspace, AppProxy& proxy);

    recorder::RecordingUploadViewModel* viewModel() const { return m_viewModel.get(); }
    VideoSaver* saver() const { return m_saver.get(); }
    bool isRecording() const { return m_isRecording; }
    // "GIF" for a GIF, "video" for every other file.
    QString kindWord() const;
    // The kind word with only its first letter in upper case: "Gif", "Video".
    QString capitalizedKindWord() const;
    // Why the series list could not be fetched, in words; empty while it has not failed. The window tells
    // it where a series is chosen rather than in an alert: uploading into the library, and GIFs, need no
    // series. Taken from the model's errorInfo, which is then cleared, as the alert clears what it told.
    const QString& seriesFetchFailure() const { return m_seriesFetchFailure; }

    // Puts the uploaded video's link on the clipboard, as a link and as text, in place of what was there.
    Q_INVOKABLE void copyLink() const;
    // Opens the uploaded video's page in the browser; the user is told when no browser can.
    Q_INVOKABLE void openVideoLink() const;

signals:
    void seriesFetchFailureChanged(const QString& failure);
    // The model's errorInfo is one for the alert.
    void alertRequested();

private:
    // Takes the series list's failure from errorInfo; asks for the alert for any other error.
    void routeErrorInfo();

    std::shared_ptr<recorder::RecordingUploadViewModel> m_viewModel;
    std::shared_ptr<VideoSaver> m_saver;
    bool m_isRecording;
    platform::Workspace& m_workspace;
    AppProxy& m_proxy;
    QString m_seriesFetchFailure;
};

} // namespace tarnvik::app
