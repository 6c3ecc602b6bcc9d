#pragma once

#include <QString>

#include <sys/types.h>

namespace tarnvik::app {

// Sets the machine's sound back should the program die while a recording has the default output on the
// loopback device, also when it is killed outright: a small process of its own (tarnvik-audio-guardian)
// that holds one end of a pipe whose other end only this program holds. When the pipe closes without
// the word that the program undid the swap itself, the guardian restores the previous default output and
// unloads the program's modules (AudioEngine::restoreAudio()), within moments of the program's end.
// The start-up restore stays as the second line of defence.
//
// Made and released on the capture engine's queues; it never waits on the sound server.
class AudioGuardian {
public:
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
    pid_t m_pid = 0;
    int m_pipe = -1; // our end
};

} // namespace tarnvik::app
