#pragma once

#include "Api/Models/Series.h"
#include "Api/Models/Video.h"
#include "Recorder/Upload/RecorderDestination.h"
#include "Recorder/Upload/RecordingUploader.h"
#include "Recorder/Upload/UploadFormError.h"
#include "Recorder/Upload/UploadState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariantList>

#include <exception>
#include <memory>
#include <optional>

namespace tarnvik::auth {
class ServiceSession;
}

namespace tarnvik::recorder {

// The model behind one upload window and the upload form: the title, the choice between the library and
// a series, the channel's series and the chosen one, where the upload stands, its progress, and the error
// the window is to show. Made, it lists the channel's series page by page (a failure becomes errorInfo
// under seriesFetchErrorTitle, which a view may show where a series is chosen); told to upload, it checks
// the form and hands the file to its RecordingUploader.
//
// Main thread only; its tasks resume there. It is shared: the window and each of its running tasks
// hold it, so make it with create(). Writes "*** deinit: <RecordingUploadViewModel 0x…>" to standard
// output when it goes.
class RecordingUploadViewModel : public QObject,
                                 public std::enable_shared_from_this<RecordingUploadViewModel> {
    Q_OBJECT
    Q_PROPERTY(QUrl videoUrl READ videoUrl CONSTANT)
    Q_PROPERTY(QString defaultTitle READ defaultTitle CONSTANT)
    Q_PROPERTY(bool isGif READ isGif CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool isLibrarySelected READ isLibrarySelected NOTIFY formSelectionChanged)
    Q_PROPERTY(
        bool isSeriesSelected READ isSeriesSelected WRITE setSeriesSelected NOTIFY formSelectionChanged)
    // The series as QML reads them: {"id", "name"} in the list's order.
    Q_PROPERTY(QVariantList seriesEntries READ seriesEntries NOTIFY allSeriesChanged)
    // The entry equal to the chosen series, -1 for none; setting an index chooses that entry's series.
    Q_PROPERTY(int selectedSeriesIndex READ selectedSeriesIndex WRITE setSelectedSeriesIndex NOTIFY
            seriesChoiceChanged)
    Q_PROPERTY(QString selectedSeriesId READ selectedSeriesId NOTIFY seriesChoiceChanged)
    Q_PROPERTY(QString selectedSeriesName READ selectedSeriesName NOTIFY seriesChoiceChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY stateChanged)
    Q_PROPERTY(bool hasUploadedVideo READ hasUploadedVideo NOTIFY stateChanged)
    Q_PROPERTY(QUrl uploadedVideoUrl READ uploadedVideoUrl NOTIFY stateChanged)
    Q_PROPERTY(QString uploadedVideoLink READ uploadedVideoLink NOTIFY stateChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(QString uploadButtonTitle READ uploadButtonTitle NOTIFY formStateChanged)
    Q_PROPERTY(bool uploadButtonEnabled READ uploadButtonEnabled NOTIFY formStateChanged)
    Q_PROPERTY(bool hasErrorInfo READ hasErrorInfo NOTIFY errorInfoChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY errorInfoChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorInfoChanged)

public:
    using State = UploadState;
    using Error = UploadFormError;

    enum class FormSelection {
        library = 1,
        series,
    };
    enum class Action {
        upload = 1,
        cancelUpload,
    };
    // An error for the window to show, under an alert title of its own.
    struct ErrorInfo {
        QString title;
        std::exception_ptr error;
    };

    // The title of errorInfo when a page of the series list could not be fetched. The list keeps the
    // series that had arrived, unsorted, and none is chosen; uploading into the library still works.
    static constexpr QLatin1StringView seriesFetchErrorTitle {"Error fetching series"};

    // Series pages the list asks for at most: a service that keeps saying more follow cannot keep the
    // window fetching.
    static constexpr int maximumSeriesPages = 100;

    // Starts the series list at once. A destination to a series selects the series part of the form and
    // chooses the series of that id once the list has arrived; for a GIF, whose form has no series part,
    // the destination is the library whatever is asked.
    static std::shared_ptr<RecordingUploadViewModel> create(
        std::shared_ptr<auth::ServiceSession> session, QUrl videoUrl, RecorderDestination destination);
    ~RecordingUploadViewModel() override;

    const QUrl& videoUrl() const { return m_videoUrl; }
    const std::shared_ptr<auth::ServiceSession>& session() const { return m_session; }
    RecordingUploader& uploader() { return m_uploader; }
    // The file's name with its extension: the window's title.
    QString defaultTitle() const;
    // Whether the file is a GIF by its extension, in any case.
    bool isGif() const;

    const State& state() const { return m_state; }
    bool isUploading() const { return m_state.kind() == State::Kind::uploading; }
    const std::optional<api::Video>& video() const { return m_state.video(); }
    bool hasUploadedVideo() const { return video().has_value(); }
    QUrl uploadedVideoUrl() const { return video() ? video()->url : QUrl(); }
    // The uploaded video's address as it is shown and copied: encoded, exactly as the service sent it.
    QString uploadedVideoLink() const { return uploadedVideoUrl().toString(QUrl::FullyEncoded); }

    const QString& title() const { return m_title; }
    void setTitle(QString title);

    FormSelection formSelection() const { return m_formSelection; }
    void setFormSelection(FormSelection selection);
    bool isLibrarySelected() const { return m_formSelection == FormSelection::library; }
    bool isSeriesSelected() const { return m_formSelection == FormSelection::series; }
    void setSeriesSelected(bool selected);

    const QList<api::Series>& allSeries() const { return m_allSeries; }
    QVariantList seriesEntries() const;
    const std::optional<api::Series>& selectedSeries() const { return m_selectedSeries; }
    void setSelectedSeries(std::optional<api::Series> series);
    int selectedSeriesIndex() const;
    void setSelectedSeriesIndex(int index);
    QString selectedSeriesId() const { return m_selectedSeries ? m_selectedSeries->id : QString(); }
    QString selectedSeriesName() const { return m_selectedSeries ? m_selectedSeries->name : QString(); }

    double uploadProgress() const { return m_uploadProgress; }

    // "Post video" into a series, "Upload video" into the library.
    QString uploadButtonTitle() const;
    // Never while uploading; otherwise with a title (blanks count) for the library, with a chosen series
    // for a series.
    bool uploadButtonEnabled() const;

    const std::optional<ErrorInfo>& errorInfo() const { return m_errorInfo; }
    void setErrorInfo(std::optional<ErrorInfo> errorInfo);
    bool hasErrorInfo() const { return m_errorInfo.has_value(); }
    // The alert's texts; "Error" and "An unknown error occurred." while there is no error.
    QString errorTitle() const;
    QString errorMessage() const;
    Q_INVOKABLE void clearErrorInfo() { setErrorInfo(std::nullopt); }

    // upload starts the upload (see the class comment) and returns at once; cancelUpload is cancelUpload().
    void send(Action action);
    // send(Action::upload), for the views.
    Q_INVOKABLE void upload() { send(Action::upload); }
    // Cancels the running upload, which then fails with the cancellation; nothing happens without one.
    void cancelUpload();

signals:
    void stateChanged(const tarnvik::recorder::UploadState& state);
    void titleChanged(const QString& title);
    void formSelectionChanged(tarnvik::recorder::RecordingUploadViewModel::FormSelection selection);
    void allSeriesChanged(const QList<tarnvik::api::Series>& allSeries);
    void selectedSeriesChanged(const std::optional<tarnvik::api::Series>& series);
    void uploadProgressChanged(double progress);
    void errorInfoChanged();
    // After any of: the state, the title, the form selection, the chosen series.
    void formStateChanged();
    // After the list or the chosen series changed.
    void seriesChoiceChanged();
    // Once per upload that succeeded, after the state says so.
    void uploadFinished();

private:
    RecordingUploadViewModel(std::shared_ptr<auth::ServiceSession> session, QUrl videoUrl);

    // Each task holds the model until it ends.
    static QCoro::Task<> fetchAllSeries(std::shared_ptr<RecordingUploadViewModel> self);
    static QCoro::Task<> performUpload(std::shared_ptr<RecordingUploadViewModel> self);
    QCoro::Task<api::Video> uploadForm();
    // Adds the series the list does not hold yet, in order.
    void appendSeries(const QList<api::Series>& page);
    void finishSeriesList();
    void setState(State state);
    void setAllSeries(QList<api::Series> allSeries);
    void setUploadProgress(double progress);

    std::shared_ptr<auth::ServiceSession> m_session;
    QUrl m_videoUrl;
    State m_state;
    QString m_title;
    QList<api::Series> m_allSeries;
    double m_uploadProgress = 0.0;
    FormSelection m_formSelection = FormSelection::library;
    std::optional<api::Series> m_selectedSeries;
    std::optional<ErrorInfo> m_errorInfo;
    std::optional<QString> m_pendingSeriesId;
    // Why the series list could not be fetched, for the form that then asks for a series; empty while
    // it has not failed.
    QString m_seriesFetchFailure;
    RecordingUploader m_uploader;
};

} // namespace tarnvik::recorder
