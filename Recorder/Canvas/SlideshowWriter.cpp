/*
 * Keeps a slideshow's slides in a draft file inside a folder and restores them from it. Each
 * change of the slide list hands the throttle a save with a copy of the list, and each save
 * becomes one write on a serial worker queue. Counters shared with the queued tasks track
 * unfinished writes and a generation that deleteDraft raises, so that writes queued before a
 * delete are skipped. Restoring reads and decodes on the same queue and sets the slides on the
 * main thread; a draft that cannot be read is moved aside first.
 */
#include "Recorder/Canvas/SlideshowWriter.h"

#include "Platform/Media/SharedSerialQueue.h"
#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/DraftFiles.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/Logging.h"
#include "Util/FileStore.h"
#include "Util/MainThread.h"
#include "Util/Observable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>

namespace tarnvik::recorder {

namespace {

QString draftPath(const QUrl& directory)
{
    return directory.toLocalFile() + u'/' + SlideshowWriter::draftFileName;
}

// Moves an unreadable draft, with copies of the folder's images, into a folder of its own beside the
// draft folder, where no save overwrites it. On the worker.
void keepUnreadableDraft(const QUrl& directory, const QString& reason)
{
    const QUrl draft = QUrl::fromLocalFile(draftPath(directory));
    if (!util::FileStore::fileExists(draft))
        return;
    // The kept folder is a sibling named after the draft folder, with " Unreadable " and the local
    // time to the millisecond appended, so two failures rarely share a folder.
    const QString keptFolder = QDir(directory.toLocalFile()).absolutePath() + QStringLiteral(" Unreadable ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz"));
    const QUrl keptDraft = QUrl::fromLocalFile(keptFolder + u'/' + SlideshowWriter::draftFileName);
    try {
        // The draft is moved first; if copying an image then fails, the draft is already kept but
        // some images are missing, and the failure is only logged.
        util::FileStore::moveFile(draft, keptDraft, util::FileStore::ExistingFile::fail);
        // The images stay in use by the draft folder until it is deleted; the kept draft needs copies.
        for (const QUrl& file : util::FileStore::files(directory))
            util::FileStore::copyFile(file, QUrl::fromLocalFile(keptFolder + u'/' + file.fileName()),
                util::FileStore::ExistingFile::fail);
        logger().error(QStringLiteral("kept the unreadable draft in %1: %2").arg(keptFolder, reason));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("could not keep the unreadable draft (%1): %2")
                           .arg(reason, util::describe(error)));
    }
}

} // namespace

SlideshowWriter::SlideshowWriter(
    Slideshow& slideshow, QUrl directoryUrl, util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_slideshow(slideshow), m_directoryUrl(std::move(directoryUrl)),
      m_throttle(scheduler, saveInterval), m_writeFile(&writeDraftFile),
      m_queue(platform::makeSharedSerialQueue(QStringLiteral("com.tarnvik.canvas.draft")))
{
    // Each queued save holds the list as it was at that change, not a reference to the slideshow.
    connect(&m_slideshow, &Slideshow::slidesChanged, this,
        [this](const QList<Slide>& slides) { m_throttle.submit([this, slides] { save(slides); }); });
    // Without an application instance, nothing calls quitWithoutWaiting and the destructor always
    // writes pending changes.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SlideshowWriter::quitWithoutWaiting);
}

SlideshowWriter::~SlideshowWriter()
{
    // m_isLeftUnfinished is set only by quitWithoutWaiting when writes were still unfinished; the
    // empty task keeps the queue alive by capturing it.
    if (m_isLeftUnfinished && m_saves->unfinished.load() > 0) {
        // Nothing waits for the disk any more: the worker goes with its last task, once the disk has
        // answered, or with the process.
        m_queue->async([queue = m_queue] {});
        return;
    }
    // Queued here, written before the queue (the last member) is gone.
    writePendingChanges();
}

QUrl SlideshowWriter::draftUrl() const
{
    return QUrl::fromLocalFile(draftPath(m_directoryUrl));
}

bool SlideshowWriter::hasDraft() const
{
    return util::FileStore::fileExists(draftUrl());
}

QCoro::Task<> SlideshowWriter::restoreLastDraft()
{
    struct Restored {
        QList<Slide> slides;
        QString description;
    };
    // The coroutine may resume after the writer is destroyed; the guard tells it not to touch
    // members then.
    const QPointer<SlideshowWriter> self(this);
    setActivity(Activity::restoring);
    // The worker task captures only a copy of the folder URL, never the writer.
    auto read = [directory = m_directoryUrl] {
        try {
            QList<Slide> slides = decode(readDraftFile(draftPath(directory), coding::maximumDocumentSize));
            QString text = description(slides); // as slow as the draft is large: not on the main thread
            return Restored {std::move(slides), std::move(text)};
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("restoring last draft"));
            // Moving the draft aside means the next save cannot overwrite the unreadable file; the
            // error still reaches the caller.
            keepUnreadableDraft(directory, util::describe(error));
            throw;
        }
    };
    Restored restored;
    try {
        restored = co_await util::runOnQueue(*m_queue, std::move(read));
    } catch (...) {
        if (self)
            self->setActivity(Activity::idle);
        throw;
    }
    // A writer destroyed during the read drops the restored slides.
    if (!self)
        co_return;
    logger().debug(QStringLiteral("Restored last slides: ") + restored.description);
    m_slideshow.setSlides(std::move(restored.slides));
    setActivity(Activity::idle);
}

QCoro::Task<> SlideshowWriter::deleteDraft()
{
    logger().debug(QStringLiteral("cleaning up draft directory"));
    // Cancelling the throttle stops a save not yet queued; raising the generation makes every
    // queued save skip its write. Because removal runs on the same serial queue, a write already
    // running finishes before it.
    m_throttle.cancel();
    ++m_saves->generation;
    const QPointer<SlideshowWriter> self(this);
    setActivity(Activity::deleting);
    // On the worker, after any write under way, so that nothing written earlier stays behind.
    auto remove = [directory = m_directoryUrl] { util::FileStore::deleteAllFiles(directory); };
    try {
        co_await util::runOnQueue(*m_queue, std::move(remove));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("cleaning up draft directory"));
        logger().error(error);
        if (self)
            self->setActivity(Activity::idle);
        throw;
    }
    if (self)
        setActivity(Activity::idle);
}

void SlideshowWriter::quitWithoutWaiting()
{
    // The program's end has waited for flush() as long as it waits for any of its work; what is not on
    // disk now, the program ends without.
    writePendingChanges();
    // unfinished counts writes queued and not yet done, including the ones just queued.
    if (m_saves->unfinished.load() == 0)
        return;
    m_isLeftUnfinished = true;
    logger().error(QStringLiteral("the canvas draft could not be written in time: the program ends without "
                                  "waiting for the disk, and the draft may lack the changes since its last "
                                  "save"));
}

QCoro::Task<> SlideshowWriter::flush()
{
    writePendingChanges();
    // The queue is serial, so resuming on it means every write queued before has finished.
    co_await util::resumeOn(*m_queue);
    co_await util::resumeOnMain();
}

QByteArray SlideshowWriter::encode(const QList<Slide>& slides)
{
    return coding::compactBytes(QJsonDocument(toJson(slides)));
}

QList<Slide> SlideshowWriter::decode(const QByteArray& draft)
{
    // A draft that decodes to an empty list is rejected, so setSlides never receives one from
    // here.
    QList<Slide> slides = slidesFromJson(coding::requireArray(coding::parseDocument(draft)));
    if (slides.isEmpty())
        throw util::DecodingError(
            util::DecodingErrorKind::dataCorrupted, {}, QStringLiteral("the draft holds no slide"));
    return slides;
}

void SlideshowWriter::save(QList<Slide> slides)
{
    // Counted before queueing so that quitWithoutWaiting sees the write; the scope guard below
    // undoes it on every path, including skip and failure.
    ++m_saves->unfinished;
    m_queue->async(
        [saves = m_saves, self = QPointer(this), directory = m_directoryUrl, writeFile = m_writeFile,
            slides = std::move(slides), generation = m_saves->generation.load()] {
            const auto done = qScopeGuard([&] { --saves->unfinished; });
            if (saves->generation.load() != generation)
                return;
            logger().debug(QStringLiteral("Saving slides..."));
            try {
                // The folder is created again if it is missing.
                util::FileStore::createDirectoryIfNeeded(directory);
                writeFile(draftPath(directory), encode(slides));
                logger().debug(QStringLiteral("Saved slides to working directory"));
                // The signals are emitted on the main thread, not on the worker.
                util::dispatchToMain(self, [self] { emit self->saved(); });
            } catch (const std::exception& error) {
                const QString reason = util::describe(error);
                logger().error(QStringLiteral("saving slides: ") + reason);
                util::dispatchToMain(self, [self, reason] { emit self->saveFailed(reason); });
            }
        });
}

void SlideshowWriter::setActivity(Activity activity)
{
    util::publish(this, m_activity, activity, &SlideshowWriter::activityChanged);
}

} // namespace tarnvik::recorder
