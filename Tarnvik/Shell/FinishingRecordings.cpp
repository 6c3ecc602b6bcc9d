/*
 * Counts owners down as they report, and ends through finish on the last report or on the
 * scheduled timeout.
 */
#include "Tarnvik/Shell/FinishingRecordings.h"

#include "Tarnvik/AppServices/RecordingOwner.h"
#include "Util/Scheduler.h"

#include <QPointer>

namespace tarnvik::app {

FinishingRecordings::FinishingRecordings(const QList<RecordingOwner*>& owners,
    std::chrono::milliseconds timeout, util::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_unfinishedCount(int(owners.size()))
{
    for (RecordingOwner* owner : owners) {
        owner->finishRecording([self = QPointer(this)] {
            if (self)
                self->ownerDidFinish();
        });
    }
    if (m_unfinishedCount == 0)
        m_isFinished = true;
    else
        scheduler.schedule(timeout, this, [this] { finish(); });
}

void FinishingRecordings::ownerDidFinish()
{
    if (m_isFinished)
        return;
    if (--m_unfinishedCount == 0)
        finish();
}

void FinishingRecordings::finish()
{
    // The exchange makes finish emit once: the timeout after every owner has reported, or reports
    // after the timeout, emit nothing again. The count then holds the owners still unfinished.
    if (std::exchange(m_isFinished, true))
        return;
    emit finished();
}

} // namespace tarnvik::app
