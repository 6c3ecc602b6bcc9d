/*
 * Drives one upload form. create() builds the shared model, starts a task that pulls the series
 * list page by page, and forwards the uploader's progress. The list grows with each page; it is
 * sorted by name, and any pending series is chosen, only after every page has arrived. upload()
 * runs a second task that checks the form and awaits the RecordingUploader, moving the state to
 * uploading, then to succeeded or failed. Setters emit the signals their derived properties read.
 */
#include "Recorder/Upload/RecordingUploadViewModel.h"

#include "Auth/ServiceSession.h"
#include "Recorder/Logging.h"
#include "Util/Collections.h"
#include "Util/DeleteLater.h"
#include "Util/Error.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QFileInfo>
#include <QSet>
#include <QVariantMap>

#include <algorithm>

namespace tarnvik::recorder {

namespace {

QString describeUploadError(const std::exception_ptr& error)
{
    // Rethrows the stored error so it becomes the current exception that
    // util::describeCurrentException describes, whatever its type.
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return util::describeCurrentException();
    }
}

// Whether the series list asks for the page after `pagination`. A page that says more follow but names
// no cursor, or names one already followed, ends the list, as does the page cap: a service that
// misbehaves so could otherwise keep the window fetching, or hand out the same series again.
bool seriesListContinues(const api::Pagination& pagination, QSet<QString>& followedCursors, int pages)
{
    if (!pagination.hasNextPage)
        return false;
    QString problem;
    // Absence of the cursor is tested first, because the next test dereferences it.
    if (!pagination.endCursor)
        problem = QStringLiteral("a page says more follow but names no cursor");
    else if (followedCursors.contains(*pagination.endCursor))
        problem = QStringLiteral("a page names the cursor of an earlier page");
    else if (pages >= RecordingUploadViewModel::maximumSeriesPages)
        problem = QStringLiteral("more than %1 pages").arg(RecordingUploadViewModel::maximumSeriesPages);
    // With the cap of 100 and pages counting from 1, the check after the 100th fetch stops, so at
    // most 100 pages are fetched.
    if (!problem.isEmpty()) {
        logger().error(QStringLiteral("fetching series: the list ends early: ") + problem);
        return false;
    }
    // Remembered so that a later page naming this cursor again ends the list.
    followedCursors.insert(*pagination.endCursor);
    return true;
}

} // namespace

std::shared_ptr<RecordingUploadViewModel> RecordingUploadViewModel::create(
    std::shared_ptr<auth::ServiceSession> session, QUrl videoUrl, RecorderDestination destination)
{
    const std::shared_ptr<RecordingUploadViewModel> model =
        util::shareDeletingLater(new RecordingUploadViewModel(std::move(session), std::move(videoUrl)));
    // A GIF keeps the library whatever is asked. The series id is held until the list arrives; an
    // absent id selects the series form with no series chosen.
    if (destination.kind() == RecorderDestination::Kind::series && !model->isGif()) {
        model->m_pendingSeriesId = destination.seriesId();
        model->m_formSelection = FormSelection::series;
    }
    fetchAllSeries(model);
    // Captures a raw pointer so the progress subscription adds no reference to the model.
    util::subscribe(&model->m_uploader, &RecordingUploader::progress, &RecordingUploader::progressChanged,
        model.get(), [raw = model.get()](double progress) { raw->setUploadProgress(progress); });
    return model;
}

// m_uploader is declared after m_session and m_videoUrl, so it is built from the values already
// moved into them.
RecordingUploadViewModel::RecordingUploadViewModel(
    std::shared_ptr<auth::ServiceSession> session, QUrl videoUrl)
    : m_session(std::move(session)), m_videoUrl(std::move(videoUrl)), m_uploader(m_session, m_videoUrl)
{
    const QString name = defaultTitle();
    const qsizetype extension = name.lastIndexOf(u'.');
    // Strips the last extension only when a dot follows the first character: "clip.final.mp4"
    // gives "clip.final", while ".mov" and "clip" stay whole.
    m_title = extension > 0 ? name.left(extension) : name;
}

RecordingUploadViewModel::~RecordingUploadViewModel()
{
    util::printLine(QStringLiteral("*** deinit: <RecordingUploadViewModel 0x%1>").arg(quintptr(this), 0, 16));
}

QString RecordingUploadViewModel::defaultTitle() const
{
    return QFileInfo(m_videoUrl.path()).fileName();
}

bool RecordingUploadViewModel::isGif() const
{
    return QFileInfo(m_videoUrl.path()).suffix().toLower() == u"gif";
}

// The series list

QCoro::Task<> RecordingUploadViewModel::fetchAllSeries(std::shared_ptr<RecordingUploadViewModel> self)
{
    // No cursor asks for the first page; each later request starts after the previous page's end
    // cursor.
    std::optional<QString> after;
    QSet<QString> followedCursors;
    try {
        for (int pages = 1;; ++pages) {
            const api::PaginatedCollection<api::Series> page =
                co_await self->m_session->api().fetchAllSeries(after);
            self->appendSeries(page.elements);
            if (!seriesListContinues(page.pagination, followedCursors, pages))
                break;
            after = page.pagination.endCursor;
        }
    } catch (const std::exception& error) {
        // On a failed page the series already appended stay, unsorted, and finishSeriesList never
        // runs, so a pending series is never chosen.
        logger().error(QStringLiteral("fetching series: ") + util::describe(error));
        // uploadForm reads this text to explain why a series form cannot be posted.
        self->m_seriesFetchFailure = util::describe(error);
        self->setErrorInfo(ErrorInfo {seriesFetchErrorTitle, std::current_exception()});
        co_return;
    }
    self->finishSeriesList();
}

void RecordingUploadViewModel::appendSeries(const QList<api::Series>& page)
{
    // Works on a copy and publishes the whole list once per page; a series whose id is already
    // listed keeps its first copy.
    QList<api::Series> grown = m_allSeries;
    for (const api::Series& series : page) {
        if (!util::containsId(grown, series.id))
            grown.append(series);
    }
    setAllSeries(std::move(grown));
}

void RecordingUploadViewModel::finishSeriesList()
{
    QList<api::Series> sorted = m_allSeries;
    // Case-insensitive by name; stable, so "Beta" and "beta" keep their arrival order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const api::Series& a, const api::Series& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    setAllSeries(std::move(sorted));
    // The pending id is looked up after the sorted list is published, so the chosen index matches
    // the order the view shows.
    if (m_pendingSeriesId)
        setSelectedSeries(util::firstWithId(m_allSeries, *m_pendingSeriesId));
}

// The upload

void RecordingUploadViewModel::send(Action action)
{
    switch (action) {
    case Action::upload:
        // Needs the model to be owned by a shared pointer, as create() makes it; the task keeps it
        // alive until the upload ends.
        performUpload(shared_from_this());
        return;
    case Action::cancelUpload:
        cancelUpload();
        return;
    }
}

void RecordingUploadViewModel::cancelUpload()
{
    m_uploader.cancel();
}

QCoro::Task<> RecordingUploadViewModel::performUpload(std::shared_ptr<RecordingUploadViewModel> self)
{
    // Set before the form is checked, so a form error also passes through uploading to failed.
    self->setState(State::uploading(0.0));
    try {
        api::Video video = co_await self->uploadForm();
        self->setState(State::uploadSucceeded(std::move(video)));
        emit self->uploadFinished();
        co_return;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logger().error(QStringLiteral("Uploading video: ") + describeUploadError(error));
        self->setState(State::uploadFailed(error));
        self->setErrorInfo(ErrorInfo {QStringLiteral("Error uploading video"), error});
    }
}

QCoro::Task<api::Video> RecordingUploadViewModel::uploadForm()
{
    if (isSeriesSelected()) {
        // Checked before the plain missing-series case so the message says the list failed to load
        // rather than asking for a choice.
        if (!m_selectedSeries && !m_seriesFetchFailure.isEmpty())
            throw Error(UploadFormErrorKind::formInvalid,
                QStringLiteral("The series could not be loaded, so the video cannot be posted to one: ")
                    + m_seriesFetchFailure);
        if (!m_selectedSeries)
            throw Error(
                UploadFormErrorKind::formInvalid, QStringLiteral("Choose a series to post the video to."));
        co_return co_await m_uploader.uploadVideoToSeries(*m_selectedSeries);
    }
    // Only an empty title is refused; a title of blanks is sent.
    if (m_title.isEmpty())
        throw Error(UploadFormErrorKind::formInvalid, QStringLiteral("Give the video a title."));
    co_return co_await m_uploader.uploadVideo(m_title);
}

// Derived values

QString RecordingUploadViewModel::uploadButtonTitle() const
{
    return isSeriesSelected() ? QStringLiteral("Post video") : QStringLiteral("Upload video");
}

bool RecordingUploadViewModel::uploadButtonEnabled() const
{
    if (isUploading())
        return false;
    // Mirrors the checks uploadForm makes before handing over the file.
    return isSeriesSelected() ? m_selectedSeries.has_value() : !m_title.isEmpty();
}

QVariantList RecordingUploadViewModel::seriesEntries() const
{
    QVariantList entries;
    for (const api::Series& series : m_allSeries)
        entries.append(
            QVariantMap {{QStringLiteral("id"), series.id}, {QStringLiteral("name"), series.name}});
    return entries;
}

int RecordingUploadViewModel::selectedSeriesIndex() const
{
    // Found with indexOf, by api::Series equality, in the current list order; a series not in the
    // list gives -1.
    return m_selectedSeries ? int(m_allSeries.indexOf(*m_selectedSeries)) : -1;
}

void RecordingUploadViewModel::setSelectedSeriesIndex(int index)
{
    setSelectedSeries(util::elementAt(m_allSeries, index));
}

QString RecordingUploadViewModel::errorTitle() const
{
    return m_errorInfo ? m_errorInfo->title : QStringLiteral("Error");
}

QString RecordingUploadViewModel::errorMessage() const
{
    // The message is rebuilt from the stored exception on each read.
    return m_errorInfo ? describeUploadError(m_errorInfo->error)
                       : QStringLiteral("An unknown error occurred.");
}

// Setters: each publishes every assignment.

void RecordingUploadViewModel::setState(State state)
{
    util::publish(this, m_state, std::move(state), &RecordingUploadViewModel::stateChanged);
    emit formStateChanged();
}

void RecordingUploadViewModel::setTitle(QString title)
{
    util::publish(this, m_title, std::move(title), &RecordingUploadViewModel::titleChanged);
    emit formStateChanged();
}

void RecordingUploadViewModel::setFormSelection(FormSelection selection)
{
    util::publish(this, m_formSelection, selection, &RecordingUploadViewModel::formSelectionChanged);
    emit formStateChanged();
}

void RecordingUploadViewModel::setSeriesSelected(bool selected)
{
    setFormSelection(selected ? FormSelection::series : FormSelection::library);
}

void RecordingUploadViewModel::setAllSeries(QList<api::Series> allSeries)
{
    util::publish(this, m_allSeries, std::move(allSeries), &RecordingUploadViewModel::allSeriesChanged);
    emit seriesChoiceChanged();
}

void RecordingUploadViewModel::setSelectedSeries(std::optional<api::Series> series)
{
    util::publish(
        this, m_selectedSeries, std::move(series), &RecordingUploadViewModel::selectedSeriesChanged);
    emit formStateChanged();
    emit seriesChoiceChanged();
}

void RecordingUploadViewModel::setUploadProgress(double progress)
{
    util::publish(this, m_uploadProgress, progress, &RecordingUploadViewModel::uploadProgressChanged);
}

void RecordingUploadViewModel::setErrorInfo(std::optional<ErrorInfo> errorInfo)
{
    // Assigned and emitted every time, without publish, so clearing an absent error still emits
    // errorInfoChanged.
    m_errorInfo = std::move(errorInfo);
    emit errorInfoChanged();
}

} // namespace tarnvik::recorder
