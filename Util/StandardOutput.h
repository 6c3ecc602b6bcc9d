#pragma once

#include <QString>
#include <QStringList>

namespace tarnvik::util {

// Writes one of the lines the program shows on standard output beside its log, followed by a line feed
// and flushed at once: the "*** deinit: …" trace of long-lived objects, the few messages its texts place
// there, and the answers of the command line. Everything else it has to say goes through Logger. Lines
// from several threads never mix: any thread may call.
void printLine(const QString& line);

// While one exists, printed lines are kept in it instead of going to standard output, so that a test can
// read them. The newest capture takes them; each gives them back to the one before when it goes.
// Made and dropped on one thread; lines() may be read on any.
class StandardOutputCapture {
public:
    StandardOutputCapture();
    ~StandardOutputCapture();

    StandardOutputCapture(const StandardOutputCapture&) = delete;
    StandardOutputCapture& operator=(const StandardOutputCapture&) = delete;

    // What was printed since it was made, a line each, in order.
    QStringList lines() const;

private:
    friend void printLine(const QString& line);

    StandardOutputCapture* m_previous = nullptr;
    QStringList m_lines; // guarded by the printing lock
};

} // namespace tarnvik::util
