#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace tarnvik::platform {

// What a child process writes to its standard output and error, read through a pipe on the main loop
// so that none of it reaches the program's own output. The first `limit` bytes are kept; the rest is
// read and dropped. The pipe is read to its end however long the child (or a program it started, such
// as a browser) goes on writing, so that no writer is ever stopped by a closed pipe. Main thread.
class ChildOutput final : public QObject {
    Q_OBJECT

public:
    // Takes the pipe's read end, which is made non-blocking.
    explicit ChildOutput(int readDescriptor, qsizetype limit = 16 * 1024, QObject* parent = nullptr);
    ~ChildOutput() override;

    // What has arrived so far, with what is waiting in the pipe now.
    QByteArray kept();
    // Nobody wants the output any more: the rest is read and dropped, and this object deletes itself
    // at the pipe's end (at once when it has ended already).
    void drainAlone();

private:
    void read();
    void end();

    int m_descriptor;
    qsizetype m_limit;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_kept;
    bool m_ended = false;
    bool m_alone = false;
};

} // namespace tarnvik::platform
