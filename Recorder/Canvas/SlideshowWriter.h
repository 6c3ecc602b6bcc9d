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
#include <memory>

namespace tarnvik::recorder {

class Slideshow;

// Keeps a slideshow's slides on disk as the draft "slides.json" (a bare JSON array of slides), which
// the next canvas window offers to restore. Every change of the slide list is written, at most once
// every 3 s and always the newest list last, on the worker "com.tarnvik.canvas.draft". A write replaces
// the file atomically, so a crash never leaves half a draft. A save that fails is logged and reported
// (saveFailed), so that the user learns their work is not kept; saved() follows the next one that works.
//
// At the end of the program the window's owner waits for flush() as long as the program's end waits
// for any of its work: no edit held back by the 3 s is lost. The writer itself never waits on the disk
// once the program quits: when its draft is not on disk by then (a disk that does not answer), the
// error log says so and the program ends without it, nothing waiting for the worker. Otherwise what the
// 3 s still hold back is written when the writer goes, which waits until it is on disk.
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
    // What the saves on the worker share with the writer; they hold it, never the writer, so that a save
    // the program's end left behind outlives the writer safely.
    struct Saves {
        // Raised by deleteDraft(); a save queued under an older value is dropped.
        std::atomic<quint64> generation {0};
        // Saves queued and not yet done with, the one being written included.
        std::atomic<int> unfinished {0};
    };

    void save(QList<Slide> slides);
    void quitWithoutWaiting();
    void setActivity(Activity activity);

    Slideshow& m_slideshow;
    const QUrl m_directoryUrl;
    Throttle m_throttle;
    Activity m_activity = Activity::idle;
    FileWriter m_writeFile;
    const std::shared_ptr<Saves> m_saves = std::make_shared<Saves>();
    // The program quit with saves unfinished: the writer's end does not wait for them.
    bool m_isLeftUnfinished = false;
    // Last, so that it finishes its queued saves before the rest goes. Held by the writer alone, except
    // when the program quit with saves unfinished: the writer's end then leaves it to its last task.
    std::shared_ptr<util::SerialQueue> m_queue;
};

} // namespace tarnvik::recorder
