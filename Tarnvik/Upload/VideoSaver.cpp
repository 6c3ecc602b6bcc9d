/*
 * Copies a recording to a place the user picks (save) or one the caller gives (copy). Both paths
 * run as coroutines that hold the saver through a shared_ptr, so it outlives a closing window
 * until the copy ends. Each path raises isSaving as its first step and lowers it once done.
 * copyFile runs the file copy on a worker thread and turns any exception into a Failure. A Failure
 * is logged and told through saveFailed; a copy that succeeds publishes savedFileUrl.
 */
#include "Tarnvik/Upload/VideoSaver.h"

#include "Tarnvik/Logging.h"
#include "Util/DeleteLater.h"
#include "Util/Error.h"
#include "Util/FileStore.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWindow>

#include <filesystem>

namespace tarnvik::app {

namespace {

// The place the user picks for the copy; none when the dialog is cancelled.
QCoro::Task<std::optional<QUrl>> askForSaveDestination(QString fileName, QPointer<QWindow> over)
{
    // Owned here: the answer arrives queued on the dialog, which must still exist.
    const auto dialog = std::make_unique<QFileDialog>();
    dialog->setWindowTitle(QStringLiteral("Save recording"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The copy never replaces a file, so the dialog does not offer to.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    dialog->setDirectory(QFileInfo(movies).isDir() ? movies : QDir::homePath());
    dialog->selectFile(fileName);
    // A window that has gone by now leaves the dialog free-standing and not modal.
    if (over) {
        dialog->setWindowModality(Qt::WindowModal);
        // winId() makes the native window, so windowHandle() is not null for setTransientParent.
        dialog->winId();
        dialog->windowHandle()->setTransientParent(over);
    }
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QFileDialog::finished);
    const QList<QUrl> chosen = dialog->selectedUrls();
    // An accepted dialog that names no file counts as cancelled.
    if (result != QDialog::Accepted || chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first();
}

} // namespace

std::shared_ptr<VideoSaver> VideoSaver::create(QUrl fileUrl)
{
    // save() and copy() call shared_from_this, which needs shared ownership; the private
    // constructor makes create() the only way in.
    return util::shareDeletingLater(new VideoSaver(std::move(fileUrl)));
}

void VideoSaver::save(QWindow* over)
{
    // askAndCopy raises isSaving before the dialog opens, so a second save while the dialog or the
    // copy runs does nothing.
    if (!m_isSaving)
        askAndCopy(shared_from_this(), over);
}

QCoro::Task<> VideoSaver::copy(QUrl destination)
{
    // The caller can await the returned task to learn when the copy has ended.
    return savingCopy(shared_from_this(), std::move(destination));
}

QCoro::Task<> VideoSaver::savingCopy(std::shared_ptr<VideoSaver> self, QUrl destination)
{
    self->setIsSaving(true);
    // The copy's exceptions are caught in copyFile's worker lambda and reported through
    // saveFailed.
    co_await copyFile(self, std::move(destination));
    self->setIsSaving(false);
}

QCoro::Task<> VideoSaver::askAndCopy(std::shared_ptr<VideoSaver> self, QPointer<QWindow> over)
{
    self->setIsSaving(true);
    // The dialog offers the source's last path component, for example "clip.mov" for
    // ".../rec/clip.mov".
    const QString fileName = QFileInfo(self->m_fileUrl.path()).fileName();
    const std::optional<QUrl> destination = co_await askForSaveDestination(fileName, over);
    // After a cancel nothing is copied, and savedFileUrl keeps its old value.
    if (destination)
        co_await copyFile(self, *destination);
    self->setIsSaving(false);
}

QCoro::Task<> VideoSaver::copyFile(std::shared_ptr<VideoSaver> self, QUrl destination)
{
    // Recordings are large: the copy runs away from the main thread. A failure comes back in words for
    // the log, and its reason alone for the user.
    struct Failure {
        QString description;
        QString reason;
    };
    // Only copies of the two URLs are captured, so the worker thread reads no member of the saver.
    auto copy = [source = self->m_fileUrl, destination]() -> std::optional<Failure> {
        try {
            // With ExistingFile::fail, a file already at the destination is not replaced.
            util::FileStore::copyFile(source, destination, util::FileStore::ExistingFile::fail);
            return std::nullopt;
        } catch (const std::filesystem::filesystem_error& error) {
            // The log gets the full description, while the user gets only the system's message for
            // the error code.
            return Failure {util::describe(error), QString::fromStdString(error.code().message())};
        } catch (const std::exception& error) {
            return Failure {util::describe(error), util::describe(error)};
        }
    };
    const std::optional<Failure> failure = co_await util::runInBackground(std::move(copy));
    if (failure) {
        logger().error(QStringLiteral("moving file from %1 to %2, error: %3")
                           .arg(self->m_fileUrl.toString(), destination.toString(), failure->description));
        // For example, destination ".../Videos/clip.mov" with reason "File exists" reads "The
        // recording could not be saved as “clip.mov”: File exists."
        emit self->saveFailed(QStringLiteral("The recording could not be saved as \u201c%1\u201d: %2.")
                                  .arg(QFileInfo(destination.path()).fileName(), failure->reason));
        co_return;
    }
    // Only a successful copy reaches this step; after a failure the previous copy's URL stays
    // published.
    util::publish(
        self.get(), self->m_savedFileUrl, std::optional(destination), &VideoSaver::savedFileUrlChanged);
}

void VideoSaver::setIsSaving(bool isSaving)
{
    util::publish(this, m_isSaving, isSaving, &VideoSaver::isSavingChanged);
}

} // namespace tarnvik::app
