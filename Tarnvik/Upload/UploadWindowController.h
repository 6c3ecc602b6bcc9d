#pragma once

#include "Recorder/Upload/RecorderDestination.h"
#include "Recorder/Upload/RecordingUploadViewModel.h"
#include "Tarnvik/AppServices/Actions.h"
#include "Tarnvik/Upload/UploadSource.h"
#include "Tarnvik/Upload/VideoSaver.h"
#include "Tarnvik/WindowKit/HostingWindowController.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnvik::auth {
class ServiceSession;
}
namespace tarnvik::platform {
class Workspace;
}

namespace tarnvik::app {

class AppProxy;

// The upload window of one file: a recording the application has just made, or a video or GIF file
// the user picked. Its title is the file's name. It tells the user, through the application's
// notifications, of each saved copy and of the finished upload, and decides what closing means for the
// file:
//   - a picked file is never deleted;
//   - a recording that was neither saved nor uploaded is deleted only after the user confirmed it
//     ("Are you sure you want to cancel?"); until then the window stays open;
//   - any other recording is deleted as the window closes.
// Closing does not stop a running upload (only the user's yes to deleting the recording does): it goes
// on and ends in its notification, or in words when it fails; the recording is deleted only once nothing
// reads it any more (the upload and any copy being made have ended). When the session has ended (the
// service no longer accepts it), closing keeps the file and tells the user where it is.
//
// Made by the shell's window factory through makeWindowController (a running question holds the
// controller). Main thread only.
class UploadWindowController final : public HostingWindowController,
                                     public std::enable_shared_from_this<UploadWindowController> {
    Q_OBJECT

public:
    // No destination: the user's library.
    UploadWindowController(std::shared_ptr<auth::ServiceSession> session, AppProxy& appProxy, QUrl fileUrl,
        UploadSource source, std::optional<recorder::RecorderDestination> destination,
        platform::Workspace& workspace);

    const QUrl& fileUrl() const { return m_fileUrl; }
    bool isRecording() const { return m_isRecording; }
    recorder::RecordingUploadViewModel& viewModel() const { return *m_viewModel; }
    VideoSaver& saver() const { return *m_saver; }

    // "Recording saved!", "Recording has been saved to <folder>", with the copy to show when clicked.
    static AppAction copySavedNotification(const QUrl& copy);
    // "Video uploaded!" (or "GIF uploaded!" when the video's path begins with "/gif"), "Video has finished
    // uploading to Tarnvik", with the video's page to open when clicked.
    static AppAction uploadFinishedNotification(const api::Video& video);
    // "“clip.mov” was not uploaded" with the upload's error, for an upload that fails after its window
    // closed.
    static AppAction uploadFailedNotice(const QString& fileName, const std::exception_ptr& error);
    // "“clip.mov” was not uploaded", "Your Tarnvik session ended before it was uploaded. The file is kept
    // in <folder>; …", with the file to show when clicked.
    static AppAction keptAfterSessionEndedNotification(const QUrl& file);

protected:
    bool windowShouldClose() override;

private:
    static QCoro::Task<> confirmClosing(std::shared_ptr<UploadWindowController> self);
    // Deletes the file once the upload and any copy of it have ended; a failure is only logged.
    static QCoro::Task<> deleteWhenUnused(std::shared_ptr<recorder::RecordingUploadViewModel> viewModel,
        std::shared_ptr<VideoSaver> saver, QUrl file);
    void subscribe();
    void tellIfTheUploadFailsAfterClosing();

    std::shared_ptr<auth::ServiceSession> m_session;
    AppProxy& m_appProxy;
    QUrl m_fileUrl;
    std::shared_ptr<recorder::RecordingUploadViewModel> m_viewModel;
    std::shared_ptr<VideoSaver> m_saver;
    bool m_isRecording;
    // The question before deleting is on screen; a second close does not ask again.
    bool m_isConfirming = false;
    // The user agreed to delete the recording: the window closes without asking again.
    bool m_closeConfirmed = false;
};

} // namespace tarnvik::app
