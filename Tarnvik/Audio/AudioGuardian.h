#pragma once

#include "Util/NamedThread.h"

#include <QString>

#include <sys/types.h>

namespace tarnvik::app {

// Sets the machine's sound back should the program die while a recording has the default output on the
// loopback device, also when it is killed outright: a small process of its own (tarnvik-audio-guardian)
// that holds one end of a socket pair whose other end only this program holds. When the pair closes
// without the word that the program undid the swap itself, the guardian restores the previous default
// output and unloads the program's modules (AudioEngine::restoreAudio()), within moments of the
// program's end. The start-up restore stays as the second line of defence.
//
// A guardian that dies while this object lives (killed by the user or the system) is noticed at once and
// started again, up to maxRestarts times, so that the swap stays guarded for the whole recording. Telling
// a dead guardian the word never raises SIGPIPE.
//
// Made and released on the capture engine's queues; it never waits on the sound server. Threads: a
// watcher thread of its own waits for the guardian's end and starts the next; it owns the guardian
// process from the constructor until the destructor has stopped and joined it.
class AudioGuardian {
public:
    // How often a guardian that died is started again before the program leaves the swap to the restore
    // at its release or its next start.
    static constexpr int maxRestarts = 3;

    // The guardian's program: beside this program, or where the build put it.
    static QString executablePath();

    // Starts the guardian for a swap away from `previousOutput` (empty: only the modules to unload).
    // Throws util::Error when it cannot be started.
    explicit AudioGuardian(const QString& previousOutput);
    // Tells the guardian that the swap was undone, and waits for it to end.
    ~AudioGuardian();

    AudioGuardian(const AudioGuardian&) = delete;
    AudioGuardian& operator=(const AudioGuardian&) = delete;

    // The word that ends the guardian without a restore.
    static constexpr const char* releasedWord = "released\n";

private:
    struct Guardian {
        pid_t pid = 0; // 0: none runs
        int socket = -1; // our end
    };

    static Guardian start(const QString& previousOutput); // throws util::Error
    static int reap(Guardian& guardian); // closes our end and waits for the process; its wait status
    void watch(); // the watcher thread

    const QString m_previousOutput;
    Guardian m_guardian;
    int m_wake = -1; // an eventfd: the destructor's word to the watcher
    util::NamedThread m_watcher;
};

} // namespace tarnvik::app
