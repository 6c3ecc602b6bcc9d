#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace tarnvik::testing {

// A disk that does not answer: every write handed to it waits, on the thread that writes, until the
// test lets the disk go (at the latest when the object goes) or `answersAfter` has passed since the
// write came, and then goes on to the write it stands in front of. The time limit keeps code that waits
// for the disk regardless from hanging its test for good: it is held up, and the test fails. A waiting
// write holds the disk's state, not the object, so a writer that the code under test leaves blocked
// may outlive it. Any thread.
class StalledDisk {
public:
    using Write = std::function<void(const QString& path, const QByteArray& bytes)>;

    explicit StalledDisk(Write then, std::chrono::milliseconds answersAfter = std::chrono::minutes(1));
    ~StalledDisk();

    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;

    // The write to hand the code under test in place of `then`.
    Write write() const;
    // How many writes have come to the disk so far, those waiting and those let through.
    int writes() const;
    // Lets every write through, those waiting and those to come.
    void letGo();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace tarnvik::testing
