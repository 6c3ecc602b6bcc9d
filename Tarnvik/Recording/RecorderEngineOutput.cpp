/*
 * Reads and writes the weak delegate under one mutex, so a read never overlaps a set in progress.
 */
#include "Tarnvik/Recording/RecorderEngineOutput.h"

namespace tarnvik::app {

std::weak_ptr<RecordingDelegate> RecorderEngineOutput::delegate() const
{
    std::lock_guard lock(m_delegateMutex);
    return m_delegate;
}

void RecorderEngineOutput::setDelegate(std::weak_ptr<RecordingDelegate> delegate)
{
    std::lock_guard lock(m_delegateMutex);
    m_delegate = std::move(delegate);
}

} // namespace tarnvik::app
