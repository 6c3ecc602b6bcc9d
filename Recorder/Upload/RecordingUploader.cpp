/*
 * Uploads one recording file. It checks that the file is a movie, computes its checksum, asks the
 * service for a blob and PUTs the file to the returned address while publishing progress. From the
 * blob id it then creates either an unpublished video under a title or a video in a series. Steps
 * are awaited in order with cancellation checks between them, and isUploading and video are
 * published as the upload starts and ends.
 */
#include "Recorder/Upload/RecordingUploader.h"

#include "Api/Digest/ChecksumGenerator.h"
#include "Auth/ServiceSession.h"
#include "Platform/FFmpeg/MediaFileProbe.h"
#include "Recorder/Logging.h"
#include "Recorder/Upload/UploadFormError.h"
#include "Util/ContentType.h"
#include "Util/Error.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QFileInfo>
#include <QPointer>

namespace tarnvik::recorder {

RecordingUploader::RecordingUploader(
    std::shared_ptr<auth::ServiceSession> session, QUrl recordingUrl, QObject* parent)
    : QObject(parent), m_session(std::move(session)), m_recordingUrl(std::move(recordingUrl))
{
}

RecordingUploader::~RecordingUploader()
{
    util::printLine(QStringLiteral("*** deinit: tarnvik::recorder::RecordingUploader"));
}

QString RecordingUploader::filename() const
{
    return QFileInfo(m_recordingUrl.path()).fileName();
}

QString RecordingUploader::contentType(const QString& filename)
{
    const QMimeType type = util::ContentType::typeForFileName(filename);
    // An unknown file type is sent as video/mp4.
    return type.isValid() ? type.name() : QStringLiteral("video/mp4");
}

QCoro::Task<api::Video> RecordingUploader::uploadVideo(std::optional<QString> title)
{
    // Without a title the file name is used whole, extension included.
    return performUpload(title.value_or(filename()));
}

QCoro::Task<api::Video> RecordingUploader::uploadVideoToSeries(api::Series series)
{
    return performUpload(std::move(series));
}

void RecordingUploader::cancel()
{
    if (m_uploadCancellation)
        m_uploadCancellation->cancel();
}

QCoro::Task<api::Video> RecordingUploader::performUpload(Destination destination)
{
    setIsUploading(true);
    const api::Cancellation cancellation;
    // Stored so cancel() can reach the running upload; a later upload replaces it.
    m_uploadCancellation = cancellation;
    try {
        const api::DirectUpload upload = co_await uploadFileDirectly(cancellation);
        // The PUT has ended; a cancel that came meanwhile keeps the video from being made.
        cancellation.check();
        api::Video video;
        // A title in the destination makes an unpublished video; otherwise the series' id receives
        // the blob.
        if (const QString* title = std::get_if<QString>(&destination))
            video = co_await m_session->api().createUnpublishedVideo(upload.blobId, *title, cancellation);
        else
            video = co_await m_session->api().uploadVideoToSeries(
                upload.blobId, std::get<api::Series>(destination).id, cancellation);
        // isUploading turns false before the video is published.
        setIsUploading(false);
        setVideo(video);
        co_return video;
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("upload failed: ") + util::describe(error));
        // Reset before rethrowing, so the caller's catch sees the original exception with the flag
        // already down.
        setIsUploading(false);
        throw;
    }
}

QCoro::Task<> RecordingUploader::refuseAnythingButAMovie()
{
    // Captures the local path by value, so the probe handed to util::runInBackground needs nothing
    // from the uploader.
    auto probe = [path = m_recordingUrl.toLocalFile()] { return platform::MediaFileProbe::ofFile(path); };
    const platform::MediaFileProbe contents = co_await util::runInBackground(std::move(probe));
    // Only a file the probe classes as other is refused; the probe's problem text goes into the
    // message.
    if (contents.kind == platform::MediaFileProbe::Kind::other)
        throw UploadFormError(UploadFormErrorKind::notAMovie,
            QStringLiteral("\u201c%1\u201d is not a movie or a GIF, so it cannot be uploaded: %2.")
                .arg(filename(), contents.problem));
}

QCoro::Task<api::DirectUpload> RecordingUploader::uploadFileDirectly(api::Cancellation cancellation)
{
    const QString name = filename();
    // The type check and the checksum come before any request, each followed by a cancellation
    // check so a cancel stops the work early.
    co_await refuseAnythingButAMovie();
    cancellation.check();
    api::ChecksumGenerator generator(m_recordingUrl);
    const api::Checksum checksum = co_await generator.compute();
    cancellation.check();
    const api::DirectUpload upload = co_await m_session->api().createBlob(
        name, contentType(name), checksum.byteSize, checksum.base64, cancellation);
    // A cancel as the blob's answer arrived stops the PUT before it starts.
    cancellation.check();
    // Named: g++ 12 destroys a lambda made inside a co_await expression twice.
    const api::HTTPClient::ProgressHandler reportProgress = [self = QPointer(this)](double fraction) {
        // The QPointer drops progress reported after the uploader is gone.
        if (self)
            self->setProgress(fraction);
    };
    co_await m_session->http().uploadFile(
        m_recordingUrl, upload.url, upload.headers, reportProgress, cancellation);
    // The blob id in this answer is what performUpload turns into a video.
    co_return upload;
}

void RecordingUploader::setProgress(double progress)
{
    util::publish(this, m_progress, progress, &RecordingUploader::progressChanged);
}

void RecordingUploader::setIsUploading(bool isUploading)
{
    util::publish(this, m_isUploading, isUploading, &RecordingUploader::isUploadingChanged);
}

void RecordingUploader::setVideo(std::optional<api::Video> video)
{
    util::publish(this, m_video, std::move(video), &RecordingUploader::videoChanged);
}

} // namespace tarnvik::recorder
