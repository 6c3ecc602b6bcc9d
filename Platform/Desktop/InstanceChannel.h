#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace tarnvik::platform {

// Keeps the program to one running instance per user. The instance is the process that holds the
// instance lock, which the system gives back when that process ends, however it ends. A later launch
// hands what it was started with (the URLs it was opened with, or nothing: the user asked for the
// program again) to the instance and ends; the instance hears it as the desktop's "open URLs" or
// "reopen" events.
//
// claim() runs once, on the main thread, before the main loop; it may block for up to
// handOverTimeout. The signals arrive on the thread that made the channel, while its loop turns.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process holds the lock: it is the instance until it ends.
        primary = 1,
        // Another process holds the lock and took the URLs (or the reopen); this one should end.
        secondary,
    };

    // How long a later launch waits for the instance to take what it hands over.
    static constexpr int handOverTimeoutMs = 3000;
    // The most a later launch hands over, its URLs as text; a longer hand-over is refused before anything
    // is sent.
    static constexpr qsizetype maximumHandOverBytes = 64 * 1024;

    using QObject::QObject;

    // Takes the lock, or hands the URLs (none: a reopen) to the process that holds it. Throws
    // DesktopError:
    //   instanceNotAnswering: another process holds the lock but did not take the launch in time (it
    //     is busy or stopped); this process must end without running;
    //   handOverTooLong: another process holds the lock, and the URLs are longer than a hand-over
    //     carries; nothing was sent, and this process must end without running;
    //   unavailable: there is no lock to take here; this process does not hold it;
    //   instanceChannelFailed: this process holds the lock, but later launches cannot reach it.
    virtual Role claim(const QList<QUrl>& urls) = 0;

signals:
    void openUrlsRequested(const QList<QUrl>& urls);
    void reopenRequested();
};

} // namespace tarnvik::platform
