#pragma once

#include <QString>

#include <memory>

namespace tarnvik::platform {

class CAPlayThroughHost;

// Plays what arrives on one input of the sound server (the loopback device's monitor) through to one
// output (the device that was the default before), in real time, following both devices' clocks.
class PlayThrough {
public:
    // Builds the play-through, paused. Throws SoundServerError when it cannot be built; that fails the
    // play-through alone.
    PlayThrough(const QString& inputSourceName, const QString& outputSinkName);
    ~PlayThrough();

    PlayThrough(const PlayThrough&) = delete;
    PlayThrough& operator=(const PlayThrough&) = delete;

    // Both throw SoundServerError when the server refuses.
    void start();
    void stop();
    bool isRunning() const;

private:
    std::unique_ptr<CAPlayThroughHost> m_host;
};

} // namespace tarnvik::platform
