#pragma once

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace tarnvik::platform {

// Watches a child process of the program from the main loop and reaps it when it ends: through a
// process descriptor that becomes readable then, or by polling where the kernel has none. Main thread.
class ChildProcessExit final : public QObject {
    Q_OBJECT

public:
    explicit ChildProcessExit(pid_t pid, QObject* parent = nullptr);
    ~ChildProcessExit() override;

    // Nobody waits for the end any longer: the child is only reaped, and this object deletes itself
    // with it (at once when it has ended already).
    void reapAlone();

signals:
    // The wait status, as waitpid gives it.
    void exited(int status);

private:
    void reap();

    pid_t m_pid;
    int m_descriptor;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_poll;
    std::optional<int> m_status;
    bool m_alone = false;
};

} // namespace tarnvik::platform
