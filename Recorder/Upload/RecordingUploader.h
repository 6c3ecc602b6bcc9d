#pragma once

#include "Api/Core/Cancellation.h"
#include "Api/Models/DirectUpload.h"
#include "Api/Models/Series.h"
#include "Api/Models/Video.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace tarnvik::auth {
class ServiceSession;
}

namespace tarnvik::recorder {

// Uploads one recording file to the service and makes a video of it, unpublished in the user's library
// or in a series. One upload is a fixed sequence, each step only after the one before succeeded: a look
// at the file's contents (anything but a movie or a GIF is refused before the service hears of it), the
// file's checksum, a blob slot from the service, the HTTP PUT of the file (whose progress is published)
// and the video's creation. A cancelled upload stops at the next step, or aborts the PUT in flight.
//
// Main thread only: its operations are called there, its properties change there and the transfer's
// progress arrives there. The look at the file runs on the thread pool and the checksum reads the file on a
// worker thread of its own. Writes
// "*** deinit: tarnvik::recorder::RecordingUploader" to standard output when it goes.
class RecordingUploader : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY isUploadingChanged)

public:
    RecordingUploader(
        std::shared_ptr<auth::ServiceSession> session, QUrl recordingUrl, QObject* parent = nullptr);
    ~RecordingUploader() override;

    // The fraction of the file sent, as the transfer last reported it; never reset between uploads.
    double progress() const { return m_progress; }
    bool isUploading() const { return m_isUploading; }
    // The video of the last upload that succeeded.
    const std::optional<api::Video>& video() const { return m_video; }
    bool hasUploadedVideo() const { return m_video.has_value(); }
    const QUrl& recordingUrl() const { return m_recordingUrl; }
    // The file's name with its extension.
    QString filename() const;

    // Uploads the file as an unpublished video titled `title`, or after the file (extension included)
    // when there is none. Throws what the step that failed throws (UploadFormError notAMovie,
    // MediaError, ChecksumError, APIError, CancellationError), after logging "upload failed: …".
    QCoro::Task<api::Video> uploadVideo(std::optional<QString> title = std::nullopt);
    // Uploads the file into the series; throws as uploadVideo.
    QCoro::Task<api::Video> uploadVideoToSeries(api::Series series);
    // Stops the latest upload: a running PUT is aborted, any other step ends when it returns and no
    // further step starts. Nothing happens when no upload runs. A waiting caller ends only through this.
    void cancel();

    // The MIME type the file's extension names, or "video/mp4" when it names none.
    static QString contentType(const QString& filename);

signals:
    void progressChanged(double progress);
    void isUploadingChanged(bool isUploading);
    void videoChanged(const std::optional<tarnvik::api::Video>& video);

private:
    // What the upload turns into: an unpublished video of this title, or a video of the series.
    using Destination = std::variant<QString, api::Series>;

    QCoro::Task<api::Video> performUpload(Destination destination);
    QCoro::Task<api::DirectUpload> uploadFileDirectly(api::Cancellation cancellation);
    // Reads the file's container off the main thread; throws UploadFormError (notAMovie) for anything but
    // a movie or a GIF.
    QCoro::Task<> refuseAnythingButAMovie();
    void setProgress(double progress);
    void setIsUploading(bool isUploading);
    void setVideo(std::optional<api::Video> video);

    std::shared_ptr<auth::ServiceSession> m_session;
    QUrl m_recordingUrl;
    double m_progress = 0.0;
    bool m_isUploading = false;
    std::optional<api::Video> m_video;
    // The cancellation of the latest upload; an earlier one is replaced, not cancelled.
    std::optional<api::Cancellation> m_uploadCancellation;
};

} // namespace tarnvik::recorder
