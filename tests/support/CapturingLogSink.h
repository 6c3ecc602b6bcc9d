#pragma once

#include "Util/LogSink.h"

#include <QList>

#include <memory>
#include <mutex>

namespace tarnvik::testing {

// Keeps every line written while it is installed, for tests that check what was logged.
class CapturingLogSink final : public util::LogSink {
public:
    bool isEnabled(util::LogLevel level) const override;
    void write(const util::LogEntry& entry) override;

    QList<util::LogEntry> entries() const;
    // "[File] message" of every line, in order.
    QStringList texts() const;
    void setDebugEnabled(bool enabled);

private:
    mutable std::mutex m_mutex; // guards both members
    QList<util::LogEntry> m_entries;
    bool m_debugEnabled = true;
};

// Installs a CapturingLogSink for its lifetime and puts the previous sink back afterwards.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();

    CapturingLogSink& sink() { return *m_sink; }
    QStringList texts() const { return m_sink->texts(); }

private:
    std::shared_ptr<CapturingLogSink> m_sink;
    std::shared_ptr<util::LogSink> m_previous;
};

} // namespace tarnvik::testing
