/*
 * Hosts the upload window. It builds the content with a new upload model and a saver for the file,
 * keeps shared references to both, and sizes the QML view from its root's implicit size. Save and
 * upload results become notifications through the app proxy. Closing is decided in
 * windowShouldClose: an unsaved, unuploaded fresh recording first asks for a yes through the
 * confirmClosing coroutine. Once a recording's window closes, deleteWhenUnused removes its file
 * after the upload and any save have stopped.
 */
#include "Tarnvik/Upload/UploadWindowController.h"

#include "Auth/ServiceSession.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/Upload/UploadWindowContent.h"
#include "Tarnvik/WindowKit/Alert.h"
#include "Util/Error.h"
#include "Util/FileStore.h"

#include <QCoro/QCoroSignal>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

// The upload window's views (Tarnvik.Upload) are a static plugin; importing it here makes it part of
// whatever links the application library. The recorder's types they use (Tarnvik.Recorder) are imported
// once for the whole library, beside the recording windows.
Q_IMPORT_QML_PLUGIN(Tarnvik_UploadPlugin)

namespace tarnvik::app {

namespace {

// The model handed to the base is the UploadWindowContent built in the constructor below, so the
// cast matches its type.
UploadWindowContent& uploadContent(QObject& model)
{
    return static_cast<UploadWindowContent&>(model);
}

} // namespace

// m_viewModel and m_saver are taken back from the content through shared_from_this, so the
// controller shares the very objects the view uses; no destination means the user's library.
UploadWindowController::UploadWindowController(std::shared_ptr<auth::ServiceSession> session,
    AppProxy& appProxy, QUrl fileUrl, UploadSource source,
    std::optional<recorder::RecorderDestination> destination, platform::Workspace& workspace)
    : HostingWindowController(WindowKind::upload,
        QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Upload/UploadWindowContentView.qml")),
        std::make_unique<UploadWindowContent>(
            recorder::RecordingUploadViewModel::create(
                session, fileUrl, destination.value_or(recorder::RecorderDestination::library())),
            VideoSaver::create(fileUrl), source == UploadSource::recording, workspace, appProxy)),
      m_session(std::move(session)), m_appProxy(appProxy), m_fileUrl(std::move(fileUrl)),
      m_viewModel(uploadContent(model()).viewModel()->shared_from_this()),
      m_saver(uploadContent(model()).saver()->shared_from_this()),
      m_isRecording(source == UploadSource::recording)
{
    window().setTitle(m_viewModel->defaultTitle());
    // The content takes the window's size: a larger window shows a larger preview.
    window().setResizeMode(QQuickView::SizeRootObjectToView);
    // With no root object the window keeps its default size and gets no minimum.
    if (QQuickItem* root = window().rootObject()) {
        // Implicit sizes are fractional; rounding up, e.g. 412.3 to 413, keeps the content from
        // losing a pixel. The start size is also the minimum.
        const QSize size(qCeil(root->implicitWidth()), qCeil(root->implicitHeight()));
        window().resize(size);
        window().setMinimumSize(size);
        // Content that grows (a line saying why the series could not be loaded) is never cut off.
        connect(root, &QQuickItem::implicitHeightChanged, this, [this, root] {
            const int height = qCeil(root->implicitHeight());
            // The minimum only grows. The window is enlarged just to the content's height when it
            // has become shorter than that height.
            window().setMinimumHeight(std::max(window().minimumHeight(), height));
            if (window().height() < height)
                window().resize(window().width(), height);
        });
    }
    subscribe();
}

void UploadWindowController::subscribe()
{
    // An empty optional sends nothing; each saved copy sends one notification.
    connect(m_saver.get(), &VideoSaver::savedFileUrlChanged, this, [this](const std::optional<QUrl>& copy) {
        if (copy)
            m_appProxy.perform(copySavedNotification(*copy));
    });
    connect(m_saver.get(), &VideoSaver::saveFailed, this, [this](const QString& message) {
        // A save failure goes into the model's errorInfo with a title other than the series one,
        // so the content routes it to the alert.
        m_viewModel->setErrorInfo(recorder::RecordingUploadViewModel::ErrorInfo {
            QStringLiteral("Error saving recording"), std::make_exception_ptr(util::Error(message))});
    });
    // Held by the model, not the window: an upload that goes on after the window closed still says so.
    connect(m_viewModel.get(), &recorder::RecordingUploadViewModel::stateChanged, m_viewModel.get(),
        [proxy = &m_appProxy](const recorder::UploadState& state) {
            // The lambda captures the proxy rather than this, because it can run after the
            // controller is gone.
            if (state.video())
                proxy->perform(uploadFinishedNotification(*state.video()));
        });
}

void UploadWindowController::tellIfTheUploadFailsAfterClosing()
{
    if (!m_viewModel->isUploading())
        return;
    connect(
        m_viewModel.get(), &recorder::RecordingUploadViewModel::stateChanged, m_viewModel.get(),
        [proxy = &m_appProxy, name = m_viewModel->defaultTitle()](const recorder::UploadState& state) {
            // As a single-shot connection, this runs for the first stateChanged only, so the
            // notice goes out only when that first new state is uploadFailed. The name is captured
            // now.
            if (state.kind() == recorder::UploadState::Kind::uploadFailed)
                proxy->perform(uploadFailedNotice(name, state.error()));
        },
        Qt::SingleShotConnection);
}

AppAction UploadWindowController::uploadFailedNotice(const QString& fileName, const std::exception_ptr& error)
{
    QString reason;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        reason = util::describeCurrentException();
    }
    return AppAction::displayFailure(
        {QStringLiteral("\u201c%1\u201d was not uploaded").arg(fileName), asSentence(reason)});
}

AppAction UploadWindowController::keptAfterSessionEndedNotification(const QUrl& file)
{
    // The body names the file's folder, e.g. /tmp/rec for /tmp/rec/a.mp4, and the notification
    // carries the file's URL.
    return AppAction::displayNotification(
        QStringLiteral("\u201c%1\u201d was not uploaded").arg(QFileInfo(file.toLocalFile()).fileName()),
        QStringLiteral("Your Tarnvik session ended before it was uploaded. The file is kept in %1; sign in "
                       "again and choose Upload Video to upload it.")
            .arg(QFileInfo(file.toLocalFile()).path()),
        file);
}

AppAction UploadWindowController::copySavedNotification(const QUrl& copy)
{
    return AppAction::displayNotification(QStringLiteral("Recording saved!"),
        QStringLiteral("Recording has been saved to ") + QFileInfo(copy.toLocalFile()).path(), copy);
}

AppAction UploadWindowController::uploadFinishedNotification(const api::Video& video)
{
    // A page path starting with /gif, e.g. /gif/abc, gives "GIF uploaded!"; any other path gives
    // "Video uploaded!".
    const QString kind = video.url.path().startsWith(QLatin1StringView("/gif")) ? QStringLiteral("GIF")
                                                                                : QStringLiteral("Video");
    return AppAction::displayNotification(kind + QStringLiteral(" uploaded!"),
        kind + QStringLiteral(" has finished uploading to Tarnvik"), video.url);
}

// Closing

bool UploadWindowController::windowShouldClose()
{
    // The user has to sign in again: nothing of theirs goes meanwhile, and they learn where it is.
    if (m_session->isUnauthorized() && !m_viewModel->hasUploadedVideo()) {
        // A recording, or a chosen file whose upload had left editing, gets a notice of where it
        // is kept. The window then closes at once, with no question asked and nothing deleted.
        if (m_isRecording || m_viewModel->state().kind() != recorder::UploadState::Kind::editing)
            m_appProxy.perform(keptAfterSessionEndedNotification(m_fileUrl));
        return true;
    }
    // Needs this controller to be owned by a shared_ptr. The close is refused for now, while the
    // question runs detached.
    if (m_isRecording && !m_closeConfirmed && !m_saver->savedFileUrl() && !m_viewModel->hasUploadedVideo()) {
        confirmClosing(shared_from_this());
        return false;
    }
    // Only the user's yes to deleting the recording stops its upload; any other upload goes on and ends
    // in its notification, or in words when it fails.
    if (m_closeConfirmed)
        m_viewModel->cancelUpload();
    else
        tellIfTheUploadFailsAfterClosing();
    // Only a recording is deleted here. The coroutine holds its own shared pointers, so it can
    // outlast this controller.
    if (m_isRecording)
        deleteWhenUnused(m_viewModel, m_saver, m_fileUrl);
    return true;
}

QCoro::Task<> UploadWindowController::confirmClosing(std::shared_ptr<UploadWindowController> self)
{
    // A second close request while the alert is open does not stack another alert.
    if (self->m_isConfirming)
        co_return;
    self->m_isConfirming = true;
    const bool confirmed = co_await presentAlert(*self, QStringLiteral("Are you sure you want to cancel?"),
        QStringLiteral("You have not saved or uploaded your recording. If you cancel, your recording will be "
                       "deleted. This cannot be undone."),
        QStringLiteral("Yes, close and delete recording"), QStringLiteral("Cancel"));
    self->m_isConfirming = false;
    if (!confirmed)
        co_return;
    // Set before close(), so that windowShouldClose skips the question and cancels the upload
    // instead of watching it.
    self->m_closeConfirmed = true;
    self->close();
}

QCoro::Task<> UploadWindowController::deleteWhenUnused(
    std::shared_ptr<recorder::RecordingUploadViewModel> viewModel, std::shared_ptr<VideoSaver> saver,
    QUrl file)
{
    // Each state change is rechecked, since one change need not end the upload. The save is
    // awaited the same way, so the file goes only when neither still uses it.
    while (viewModel->isUploading())
        co_await qCoro(viewModel.get(), &recorder::RecordingUploadViewModel::stateChanged);
    while (saver->isSaving())
        co_await qCoro(saver.get(), &VideoSaver::isSavingChanged);
    try {
        util::FileStore::deleteFile(file);
    } catch (const std::exception& error) {
        // A failed delete is only logged, since the window is already closed.
        logger().error(
            QStringLiteral("deleting the recording %1: %2").arg(file.toLocalFile(), util::describe(error)));
    }
}

} // namespace tarnvik::app
