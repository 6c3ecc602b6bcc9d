#pragma once

#include <QList>
#include <QObject>

#include <chrono>

namespace tarnvik::util {
class Scheduler;
}

namespace tarnvik::app {

class RecordingOwner;

// Tells every owner to finish its recording and hears when all have: finished() comes once every owner
// has reported its end, or once the time allowed has passed, whichever is first (then the owners still
// writing are counted in unfinishedCount()). With no owner it is finished at once. Main thread only;
// an owner's report after this object has gone is dropped.
class FinishingRecordings final : public QObject {
    Q_OBJECT

public:
    FinishingRecordings(const QList<RecordingOwner*>& owners, std::chrono::milliseconds timeout,
        util::Scheduler& scheduler, QObject* parent = nullptr);

    bool isFinished() const { return m_isFinished; }
    int unfinishedCount() const { return m_unfinishedCount; }

signals:
    void finished();

private:
    void ownerDidFinish();
    void finish();

    int m_unfinishedCount = 0;
    bool m_isFinished = false;
};

} // namespace tarnvik::app
