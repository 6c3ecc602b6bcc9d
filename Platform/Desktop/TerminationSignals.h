#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace tarnvik::platform {

// The requests from outside that the program end, which would otherwise end it where it stands:
// SIGTERM (the session ends, the system shuts down, `kill`), SIGINT (Ctrl+C in a terminal) and SIGHUP
// (the terminal or session that started the program went away). Each arrives instead as
// endRequested() on the main thread, where the program can end in order. One per process: made once
// the application object exists; it takes over the three signals for its lifetime (their handler only
// writes to a pipe the main loop watches) and gives them back to the default handling when destroyed.
// Throws DesktopError (unavailable) when the pipe cannot be made; the signals then keep their default.
class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // "SIGTERM", "SIGINT" or "SIGHUP"; once for every signal received.
    void endRequested(const QString& signalName);

private:
    void readSignals();

    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace tarnvik::platform
