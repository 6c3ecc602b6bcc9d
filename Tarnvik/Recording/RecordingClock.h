#pragma once

#include "Util/Scheduler.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tarnvik::app {

// How long a recording has run, in whole seconds, published once a second on the second of the
// recording's start: the one owner the views bind to, so that nothing wakes more often than the text
// changes. Ticks through the scheduler, whose now() is its clock. Main thread only.
class RecordingClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY elapsedSecondsChanged)

public:
    explicit RecordingClock(util::Scheduler& scheduler, QObject* parent = nullptr);

    // Whole seconds since the start; 0 before a start and after a stop.
    int elapsedSeconds() const { return m_elapsedSeconds; }
    // The same as the recording controls show it: "00:05".
    QString elapsedText() const;

    // Counts from `startSeconds`, a time of the media clock (MediaClock::seconds of the scheduler's
    // now()); a running count starts over from it.
    void start(double startSeconds);
    // Back to 0, and silent until the next start.
    void stop();

signals:
    // Once for each new second, and once when a stop sets it back to 0.
    void elapsedSecondsChanged(int elapsedSeconds);

private:
    double nowSeconds() const;
    // Publishes the second it is now and waits for the next one; a tick of an earlier start does nothing.
    void tick(quint64 run);
    void setElapsedSeconds(int seconds);

    util::Scheduler& m_scheduler;
    std::optional<double> m_startSeconds;
    int m_elapsedSeconds = 0;
    // Counts starts and stops, so that a tick scheduled before one of them knows it is stale.
    quint64 m_run = 0;
};

} // namespace tarnvik::app
