#pragma once

#include "Recorder/Canvas/Slide.h"
#include "Recorder/Canvas/Throttle.h"
#include "Util/Scheduler.h"
#include "Util/SerialQueue.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>

namespace tarnvik::recorder {

class Slideshow;

// Keeps a slideshow's slides on disk as the draft "slides.json" (a bare JSON array of slides), which
// the next canvas window offers to restore. Every change of the slide list is written, at most once
// every 3 s and always the newest list last, on the worker "com.tarnvik.canvas.draft". A write replaces
// the file atomically, so a crash never leaves half a draft. What the 3 s still hold back is written
// when the program is about to quit and when the writer goes, each waiting until it is on disk: no
// edit is lost at the end. A save that fails is logged and reported (saveFailed), so that the user
// learns their work is not kept; saved() follows the next one that works.
//
// Restoring and deleting read and change the disk on that worker too and resume on the main thread;
// `activity` says which of them is under way, for the window to show while it takes time.
//
// The slideshow must outlive the writer. Main thread only.
class SlideshowWriter : public QObject {
    Q_OBJECT
    Q_PROPERTY(Activity activity READ activity NOTIFY activityChanged)

public:
    enum class Activity {
        idle = 1,
        restoring,
        deleting,
    };
    Q_ENUM(Activity)

    static inline const QString draftFileName = QStringLiteral("slides.json");
    // Writes a draft's bytes to its path, on the worker; writeDraftFile() unless a test puts a disk of
    // its own in its place. Throws CanvasError.
    using FileWriter = std::function<void(const QString& path, const QByteArray& bytes)>;
    static constexpr std::chrono::milliseconds saveInterval {3000};

    // The list that exists when the writer is made is not written: a window opened and closed without
    // a change leaves no draft.
    SlideshowWriter(Slideshow& slideshow, QUrl directoryUrl,
        util::Scheduler& scheduler = util::MainThreadScheduler::shared(), QObject* parent = nullptr);
    ~SlideshowWriter() override;

    Activity activity() const { return m_activity; }

    QUrl draftUrl() const;
    // Whether something exists at the draft's path, readable or not.
    bool hasDraft() const;
    // Puts the draft's slides into the slideshow. A draft that cannot be read (not a regular file, a
    // link, damaged, without slides) is logged, moved with copies of the draft's images into a folder
    // of its own beside the draft folder, where the next save cannot overwrite it, and thrown
    // (CanvasError or util::DecodingError); the slideshow then stays as it was.
    QCoro::Task<> restoreLastDraft();
    // Empties the draft folder (the draft and its images) and drops every save not yet written, so a
    // deleted draft never comes back. Throws the file system's error (logged) when something stays.
    QCoro::Task<> deleteDraft();
    // Queues the write of a change the 3 s still hold back, at once.
    void writePendingChanges() { m_throttle.flush(); }
    // Writes a change the throttle still holds back, and completes once everything queued is on disk.
    QCoro::Task<> flush();
    // Where the saves queued from now on write their bytes.
    void setFileWriter(FileWriter writeFile) { m_writeFile = std::move(writeFile); }

    // The draft's bytes, and the slides they hold; decoding throws util::DecodingError, also for a
    // draft without slides, and encoding CanvasError.
    static QByteArray encode(const QList<Slide>& slides);
    static QList<Slide> decode(const QByteArray& draft);

signals:
    void activityChanged(tarnvik::recorder::SlideshowWriter::Activity activity);
    // A save could not be written; `reason` says why, in words.
    void saveFailed(const QString& reason);
    // A save was written.
    void saved();

private:
    void save(QList<Slide> slides);
    void writeBeforeQuitting();
    void setActivity(Activity activity);

    Slideshow& m_slideshow;
    const QUrl m_directoryUrl;
    Throttle m_throttle;
    Activity m_activity = Activity::idle;
    FileWriter m_writeFile;
    // Raised by deleteDraft(); a save queued under an older value is dropped.
    std::atomic<quint64> m_generation {0};
    // Last, so that it finishes its queued saves while the members they use still exist.
    util::SerialQueue m_queue;
};

} // namespace tarnvik::recorder
