/*
 * Writes crash reports from a signal handler and sends waiting reports over HTTPS. start checks
 * the endpoint, creates the reports folder, prepares the report path and header in fixed buffers,
 * installs handlers for five fatal signals and then posts the reports already there. The handler
 * state lives at file level and is shared by every instance; the destructor puts the earlier
 * handlers back. A crash writes a file named after the process id, and the signal's default action
 * then ends the process.
 */
#include "Platform/Desktop/DesktopCrashReporter.h"

#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/ServiceUrl.h"
#include "Util/Redaction.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkReply>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace tarnvik::platform {

namespace {

constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t fatalSignalCount = std::size(fatalSignals);
// The handlers that were there before, put back when the reporter goes.
struct sigaction previousActions[fatalSignalCount];
// Set once installed, so a second reporter neither installs again nor overwrites previousActions
// with this file's own handler.
bool handlersInstalled = false;

// Made before any crash, so the handler only copies bytes. Guarded by being written once, before
// the handlers are installed, and read only by the handler.
char reportPath[4096];
char reportHeader[256];

// Writes a long in decimal without allocation or stdio, filling digits from the end of the buffer:
// 11 becomes the two bytes "11". Negating through unsigned keeps the most negative long in range.
void writeNumber(int fd, long number)
{
    char digits[24];
    int length = 0;
    const bool negative = number < 0;
    unsigned long value = negative ? -static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
        digits[sizeof digits - 1 - length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && length < 20);
    if (negative)
        digits[sizeof digits - 1 - length++] = '-';
    [[maybe_unused]] const auto written = ::write(fd, digits + sizeof digits - length, length);
}

// Async-signal-safe: open, write and backtrace_symbols_fd only; then the default action runs.
void onFatalSignal(int signalNumber)
{
    // O_TRUNC overwrites an earlier report of the same pid; mode 0600 leaves it to the user alone.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        [[maybe_unused]] auto written = ::write(fd, reportHeader, std::strlen(reportHeader));
        written = ::write(fd, "signal: ", 8);
        writeNumber(fd, signalNumber);
        written = ::write(fd, "\nbacktrace:\n", 12);
        void* frames[64];
        // At most 64 frames; backtrace_symbols_fd writes them straight to the file without calling
        // malloc.
        backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
        ::close(fd);
    }
    // Restoring the default action and raising again ends the process the way the signal would
    // have without the handler.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

DesktopCrashReporter::DesktopCrashReporter(QString reportsFolder, QObject* parent)
    : QObject(parent), m_reportsFolder(std::move(reportsFolder))
{
}

DesktopCrashReporter::~DesktopCrashReporter()
{
    if (!handlersInstalled)
        return;
    for (std::size_t i = 0; i < fatalSignalCount; ++i)
        sigaction(fatalSignals[i], &previousActions[i], nullptr);
    handlersInstalled = false;
}

void DesktopCrashReporter::start(const CrashReporterOptions& options)
{
    // A second start or an empty endpoint does nothing.
    if (m_isEnabled || options.endpoint.isEmpty())
        return;
    // Thrown before anything is stored, so reporting stays off.
    if (!isTrustedServiceUrl(options.endpoint))
        throw DesktopError(DesktopErrorKind::unavailable,
            QStringLiteral("crash reports go to https endpoints only, not to %1")
                .arg(util::redacted(options.endpoint)));
    m_endpoint = options.endpoint;
    m_isEnabled = true;
    QDir().mkpath(m_reportsFolder);
    installSignalHandlers();
    // Runs unawaited; its end is reported through pendingReportsSent.
    sendPendingReports();
}

void DesktopCrashReporter::installSignalHandlers()
{
    // Built here because building them inside the handler would allocate.
    const QByteArray path = QFile::encodeName(
        QDir(m_reportsFolder)
            .filePath(QStringLiteral("crash-%1.txt").arg(QCoreApplication::applicationPid())));
    const QByteArray header =
        QStringLiteral("program: %1 %2\npid: %3\n")
            .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion())
            .arg(QCoreApplication::applicationPid())
            .toUtf8();
    // A path of 4096 bytes or more, or a header of 256 or more, leaves the handlers uninstalled;
    // the copies below take size + 1 bytes to include the terminating zero.
    if (handlersInstalled || path.size() >= qsizetype(sizeof reportPath)
        || header.size() >= qsizetype(sizeof reportHeader))
        return;
    std::memcpy(reportPath, path.constData(), path.size() + 1);
    std::memcpy(reportHeader, header.constData(), header.size() + 1);
    // backtrace() loads libgcc on first use, which is not safe inside a handler: do it now.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action { };
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < fatalSignalCount; ++i)
        sigaction(fatalSignals[i], &action, &previousActions[i]);
    handlersInstalled = true;
}

QCoro::Task<> DesktopCrashReporter::sendPendingReports()
{
    const QStringList reports =
        QDir(m_reportsFolder).entryList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Name);
    for (const QString& name : reports) {
        const QString path = QDir(m_reportsFolder).filePath(name);
        QFile file(path);
        // A report that cannot be opened is skipped and left in place.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QNetworkRequest request(m_endpoint);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain; charset=utf-8"));
        request.setTransferTimeout(60'000);
        std::unique_ptr<QNetworkReply> reply(m_network.post(request, file.readAll()));
        file.close();
        // Reports are posted one after another, each awaited before the next.
        co_await qCoro(reply.get()).waitForFinished();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only a 2xx answer removes the file; a network error gives status 0 and keeps it for the
        // next start.
        if (status >= 200 && status <= 299)
            QFile::remove(path);
    }
    emit pendingReportsSent();
}

} // namespace tarnvik::platform
