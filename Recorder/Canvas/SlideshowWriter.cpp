#include "Recorder/Canvas/SlideshowWriter.h"

#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/Logging.h"
#include "Util/FileStore.h"
#include "Util/MainThread.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarnvik::recorder {

SlideshowWriter::SlideshowWriter(
    Slideshow& slideshow, QUrl directoryUrl, util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_slideshow(slideshow), m_directoryUrl(std::move(directoryUrl)),
      m_throttle(scheduler, saveInterval), m_queue(QStringLiteral("com.tarnvik.canvas.draft"))
{
    connect(&m_slideshow, &Slideshow::slidesChanged, this,
        [this](const QList<Slide>& slides) { m_throttle.submit([this, slides] { save(slides); }); });
}

SlideshowWriter::~SlideshowWriter() = default;

QUrl SlideshowWriter::draftUrl() const
{
    return QUrl::fromLocalFile(m_directoryUrl.toLocalFile() + u'/' + draftFileName);
}

bool SlideshowWriter::hasDraft() const
{
    return util::FileStore::fileExists(draftUrl());
}

void SlideshowWriter::restoreLastDraft()
{
    QList<Slide> slides;
    try {
        slides = decode(readDraft());
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("restoring last draft"));
        if (hasDraft())
            m_queue.sync([&] { keepAside(util::describe(error)); });
        return;
    }
    logger().debug(QStringLiteral("Restored last slides: ") + description(slides));
    m_slideshow.setSlides(std::move(slides));
}

void SlideshowWriter::deleteDraft()
{
    logger().debug(QStringLiteral("cleaning up draft directory"));
    m_throttle.cancel();
    ++m_generation;
    try {
        // On the worker, so that a write under way finishes before the folder is emptied.
        m_queue.sync([this] { util::FileStore::deleteAllFiles(m_directoryUrl); });
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("cleaning up draft directory"));
        logger().error(error);
    }
}

QCoro::Task<> SlideshowWriter::flush()
{
    m_throttle.flush();
    co_await util::resumeOn(m_queue);
    co_await util::resumeOnMain();
}

QByteArray SlideshowWriter::encode(const QList<Slide>& slides)
{
    return coding::compactBytes(QJsonDocument(toJson(slides)));
}

QList<Slide> SlideshowWriter::decode(const QByteArray& draft)
{
    QList<Slide> slides = slidesFromJson(coding::requireArray(coding::parseDocument(draft)));
    if (slides.isEmpty())
        throw util::DecodingError(
            util::DecodingErrorKind::dataCorrupted, {}, QStringLiteral("the draft holds no slide"));
    return slides;
}

void SlideshowWriter::save(QList<Slide> slides)
{
    m_queue.async([this, slides = std::move(slides), generation = m_generation.load()] {
        if (m_generation.load() != generation)
            return;
        logger().debug(QStringLiteral("Saving slides..."));
        try {
            write(slides);
            logger().debug(QStringLiteral("Saved slides to working directory"));
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("saving slides: ") + util::describe(error));
        }
    });
}

void SlideshowWriter::write(const QList<Slide>& slides) const
{
    const QByteArray bytes = encode(slides);
    util::FileStore::createDirectoryIfNeeded(m_directoryUrl);
    QSaveFile file(draftUrl().toLocalFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CanvasError(CanvasErrorKind::draftNotWritten,
            QStringLiteral("Cannot write the draft %1: %2").arg(file.fileName(), file.errorString()));
}

QByteArray SlideshowWriter::readDraft() const
{
    QFile file(draftUrl().toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        throw CanvasError(CanvasErrorKind::draftNotRead,
            QStringLiteral("Cannot read the draft %1: %2").arg(file.fileName(), file.errorString()));
    // One byte more than a draft may hold is enough to refuse it without reading all of it.
    return file.read(coding::maximumDocumentSize + 1);
}

void SlideshowWriter::keepAside(const QString& reason) const
{
    const QDir draftFolder(m_directoryUrl.toLocalFile());
    const QString keptFolder = draftFolder.absolutePath() + QStringLiteral(" Unreadable ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz"));
    const QUrl keptDraft = QUrl::fromLocalFile(keptFolder + u'/' + draftFileName);
    try {
        util::FileStore::moveFile(draftUrl(), keptDraft, util::FileStore::ExistingFile::fail);
        // The images stay in use by the draft folder until it is deleted; the kept draft needs copies.
        for (const QUrl& file : util::FileStore::files(m_directoryUrl))
            util::FileStore::copyFile(file, QUrl::fromLocalFile(keptFolder + u'/' + file.fileName()),
                util::FileStore::ExistingFile::fail);
        logger().error(QStringLiteral("kept the unreadable draft in %1: %2").arg(keptFolder, reason));
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("could not keep the unreadable draft (%1): %2")
                           .arg(reason, util::describe(error)));
    }
}

} // namespace tarnvik::recorder
