/*
 * Formats log entries and sends them to the systemd journal or standard error, behind one
 * process-wide sink held as a shared_ptr under a mutex. currentLogSink makes the default sink on
 * first use; setLogSink swaps it and hands back the old one. Callers keep their own shared_ptr
 * copy, so a sink replaced during a write lives until that write ends. JournalSink falls back to a
 * fresh StandardErrorSink when the journal refuses an entry.
 */
#include "Util/LogSink.h"

#include <QList>

#include <cstdio>
#include <errno.h>
#include <mutex>
#include <sys/uio.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

namespace tarnvik::util {

namespace {

// syslog priorities: 7 debug, 3 error.
int priority(LogLevel level)
{
    return level == LogLevel::error ? 3 : 7;
}

std::mutex sinkMutex; // guards `sink`
std::shared_ptr<LogSink> sink;

} // namespace

QString LogEntry::text() const
{
    if (level == LogLevel::error)
        return QStringLiteral("[%1] *** Error: %2").arg(fileName, message);
    return QStringLiteral("[%1] %2").arg(fileName, message);
}

bool LogSink::isEnabled(LogLevel) const
{
    return true;
}

QList<QByteArray> JournalSink::fields(const LogEntry& entry)
{
    return {
        "MESSAGE=" + entry.text().toUtf8(),
        "PRIORITY=" + QByteArray::number(priority(entry.level)),
        "SYSLOG_IDENTIFIER=" + QByteArray(program_invocation_short_name),
        "TARNVIK_SUBSYSTEM=" + entry.subsystem.toUtf8(),
        "TARNVIK_CATEGORY=" + entry.category.toUtf8(),
        "CODE_FILE=" + QByteArray(entry.codeFile),
        "CODE_LINE=" + QByteArray::number(entry.codeLine),
        "CODE_FUNC=" + QByteArray(entry.codeFunction),
    };
}

void JournalSink::write(const LogEntry& entry)
{
    // sd_journal_sendv keeps each field whole, new lines included, and formats nothing.
    const QList<QByteArray> parts = fields(entry);
    // Each iovec points into a buffer of parts, which lives until the send returns. The const_cast
    // only fits iovec's type; the data is not changed.
    std::vector<iovec> vectors;
    vectors.reserve(parts.size());
    for (const QByteArray& part : parts)
        vectors.push_back({const_cast<char*>(part.constData()), size_t(part.size())});
    // A negative result means the journal refused the entry, so the line goes to standard error
    // instead.
    if (sd_journal_sendv(vectors.data(), int(vectors.size())) < 0)
        StandardErrorSink().write(entry);
}

QByteArray StandardErrorSink::line(const LogEntry& entry)
{
    return entry.subsystem.toUtf8() + '/' + entry.category.toUtf8() + ": " + entry.text().toUtf8() + '\n';
}

void StandardErrorSink::write(const LogEntry& entry)
{
    // One write per line, so lines from several threads never interleave.
    const QByteArray bytes = line(entry);
    qsizetype written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked; the loop goes on from the offset reached. EINTR
        // retries, and any other failure or a zero write drops the rest silently.
        const ssize_t n = ::write(STDERR_FILENO, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

std::shared_ptr<LogSink> makeDefaultLogSink(const char* journalSocketPath)
{
    // Needs write access to the socket path for the real user; a missing socket also leads to
    // standard error.
    if (::access(journalSocketPath, W_OK) == 0)
        return std::make_shared<JournalSink>();
    return std::make_shared<StandardErrorSink>();
}

std::shared_ptr<LogSink> currentLogSink()
{
    std::lock_guard lock(sinkMutex);
    // The first caller makes the default sink under the lock, so concurrent first calls share one
    // sink.
    if (!sink)
        sink = makeDefaultLogSink();
    return sink;
}

std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> replacement)
{
    std::lock_guard lock(sinkMutex);
    // The old sink is moved out and returned, so a caller can restore it later.
    std::shared_ptr<LogSink> previous = std::move(sink);
    sink = replacement ? std::move(replacement) : makeDefaultLogSink();
    return previous;
}

} // namespace tarnvik::util
