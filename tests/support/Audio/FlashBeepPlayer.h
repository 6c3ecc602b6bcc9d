#pragma once

#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <QProcess>
#include <QRect>

#include <chrono>

namespace tarnvik::testing {

// A player (flash-beep-player, a program of its own) playing a 1 kHz beep for the first 100 ms of every
// second, and showing on the left half of its picture a white flash on the same 100 ms and on the right
// half a grey that grows from black to white over each second: the time within the second, redrawn every
// few milliseconds, so that any frame recorded of it tells what moment of the pattern it shows, however
// the recorder's frames fall. Its window is borderless, at `geometry` on the X display, and its sound goes
// to the sound server's default output as any program's does. Picture and sound keep to one clock, the
// output's own (general players keep them together only within a band and resync under load, which a
// recorder would see as its own error). Runs from construction to destruction.
class FlashBeepPlayer {
public:
    static constexpr QRect geometry {100, 100, 160, 120};

    // A recording of the player's window as a user's would run: the test sound server's microphone and
    // the system audio, into `moviePath` (which must not exist).
    static app::ScreenRecorderConfiguration recordingOfIt(const QString& moviePath);

    FlashBeepPlayer();
    ~FlashBeepPlayer();

    FlashBeepPlayer(const FlashBeepPlayer&) = delete;
    FlashBeepPlayer& operator=(const FlashBeepPlayer&) = delete;

    bool isRunning() const { return m_player.state() == QProcess::Running; }
    // Turns the event loop, asleep between events, for `duration` or until the player ends (a loop that
    // only polls would take a processor from the player and the recorders); true when it still runs.
    bool playFor(std::chrono::milliseconds duration);

private:
    QProcess m_player;
};

} // namespace tarnvik::testing
