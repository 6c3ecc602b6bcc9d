#include "Tarnvik/Recording/RecordingClock.h"

#include "Platform/Media/MediaClock.h"
#include "Util/TimeFormatter.h"

#include <algorithm>
#include <cmath>

namespace tarnvik::app {

RecordingClock::RecordingClock(util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_scheduler(scheduler)
{
}

QString RecordingClock::elapsedText() const
{
    return util::TimeFormatter::recordingDuration(m_elapsedSeconds);
}

void RecordingClock::start(double startSeconds)
{
    m_startSeconds = startSeconds;
    tick(++m_run);
}

void RecordingClock::stop()
{
    ++m_run;
    m_startSeconds.reset();
    setElapsedSeconds(0);
}

double RecordingClock::nowSeconds() const
{
    return platform::MediaClock::seconds(m_scheduler.now());
}

void RecordingClock::tick(quint64 run)
{
    if (run != m_run || !m_startSeconds)
        return;
    // Seconds are doubles: a tick on a second's boundary may find it a hair short, and still counts it.
    constexpr double boundarySlackSeconds = 1e-6;
    const double sinceStart = nowSeconds() - *m_startSeconds;
    const int whole = std::max(0, static_cast<int>(std::floor(sinceStart + boundarySlackSeconds)));
    setElapsedSeconds(whole);
    // Whole milliseconds, rounded up; a tick that comes early anyway publishes nothing and waits for
    // the rest.
    const double untilNextMs = (whole + 1 - sinceStart) * 1000;
    const auto delay = std::chrono::milliseconds(static_cast<qint64>(std::ceil(untilNextMs - 1e-3)));
    m_scheduler.schedule(delay, this, [this, run] { tick(run); });
}

void RecordingClock::setElapsedSeconds(int seconds)
{
    // A value read off the clock rather than assigned: published only when it changes.
    if (seconds == m_elapsedSeconds)
        return;
    m_elapsedSeconds = seconds;
    emit elapsedSecondsChanged(seconds);
}

} // namespace tarnvik::app
