#pragma once

#include <QString>

#include <memory>

namespace tarnvik::util {

enum class LogLevel {
    debug = 1,
    error,
};

// One line as the logger hands it to a sink.
struct LogEntry {
    LogLevel level = LogLevel::debug;
    QString subsystem;
    QString category;
    QString fileName;
    QString message;
    // Where the line was written; journald keeps these as CODE_FILE, CODE_LINE and CODE_FUNC.
    const char* codeFile = "";
    int codeLine = 0;
    const char* codeFunction = "";

    // "[File] message", or "[File] *** Error: message" at error level.
    QString text() const;
};

// Where log lines go. The process has one current sink; tests install their own.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual bool isEnabled(LogLevel level) const;
    virtual void write(const LogEntry& entry) = 0;
};

// The systemd journal, with the subsystem and category as fields of their own.
class JournalSink final : public LogSink {
public:
    static constexpr const char* socketPath = "/run/systemd/journal/socket";

    void write(const LogEntry& entry) override;

    // The journal fields of an entry, each "NAME=value".
    static QList<QByteArray> fields(const LogEntry& entry);
};

// Standard error, for machines without a journal (containers, CI) or when the journal refuses a line.
class StandardErrorSink final : public LogSink {
public:
    void write(const LogEntry& entry) override;
    static QByteArray line(const LogEntry& entry);
};

// The journal when its socket exists, otherwise standard error.
std::shared_ptr<LogSink> makeDefaultLogSink(const char* journalSocketPath = JournalSink::socketPath);

// The sink every logger writes to; made on first use.
std::shared_ptr<LogSink> currentLogSink();

// Replaces the current sink and returns the one it replaced; nullptr restores the default.
std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink);

} // namespace tarnvik::util
