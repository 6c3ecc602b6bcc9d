/*
 * Log entries are collected in memory behind one mutex, so writes from any thread are kept in the
 * order they arrive. ScopedLogCapture swaps this sink in and restores the previous one when it
 * ends.
 */
#include "tests/support/CapturingLogSink.h"

namespace tarnvik::testing {

bool CapturingLogSink::isEnabled(util::LogLevel level) const
{
    std::lock_guard lock(m_mutex);
    // Only debug lines can be switched off; every other level is always enabled.
    return level != util::LogLevel::debug || m_debugEnabled;
}

void CapturingLogSink::write(const util::LogEntry& entry)
{
    std::lock_guard lock(m_mutex);
    m_entries.append(entry);
}

QList<util::LogEntry> CapturingLogSink::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QStringList CapturingLogSink::texts() const
{
    QStringList result;
    for (const util::LogEntry& entry : entries())
        result.append(entry.text());
    return result;
}

void CapturingLogSink::setDebugEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_debugEnabled = enabled;
}

// m_sink is declared before m_previous, so it already exists when setLogSink receives it.
ScopedLogCapture::ScopedLogCapture()
    : m_sink(std::make_shared<CapturingLogSink>()), m_previous(util::setLogSink(m_sink))
{
}

ScopedLogCapture::~ScopedLogCapture()
{
    util::setLogSink(m_previous);
}

} // namespace tarnvik::testing
