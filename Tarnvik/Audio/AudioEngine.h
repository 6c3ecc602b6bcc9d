#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Tarnvik/Audio/AudioCaptureSession.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnvik::platform {
class PlayThrough;
class SoundServer;
} // namespace tarnvik::platform

namespace tarnvik::app {

// Makes the sound the machine plays part of a movie recording. Set up for one recording, it:
//   1. makes the loopback device ("TarnvikDevice"),
//   2. makes it the default output, so that everything played goes into it,
//   3. plays it through to the output that was the default before, so the user still hears it,
//   4. makes the mixed input "Tarnvik Recorder Audio Input" of the microphone and the loopback device and
//      gives it to the capture session as its only audio input.
// Releasing it, which happens when it is destroyed and at once when its set-up fails, undoes all four.
// The previous default output is also kept in the user defaults while the engine runs, so that a run
// that crashed can be undone at the next start (restoreAudioLeftByEarlierRun()).
class AudioEngine {
public:
    static inline const QString aggregateDeviceUid =
        QStringLiteral("com.tarnvik.recorder.audio-input-device");
    static inline const QString aggregateDeviceName = QStringLiteral("Tarnvik Recorder Audio Input");

    explicit AudioEngine(platform::CaptureDevice microphone);
    ~AudioEngine();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Called once, on the capture engine's session queue; blocks it for up to about 2 s twice while the
    // devices appear. Throws AudioEngineError, or the session's error when it refuses the input; either
    // way everything made so far is released before the throw.
    void setup(AudioCaptureSession& session);

    // The sound server's side, by device name. Failures are logged and answered with none (or 0.0).
    static std::optional<QString> getDefaultOutputDevice();
    static void setDefaultOutputDevice(const QString& sinkName);
    static std::optional<uint32_t> deviceId(const QString& uid);
    // The sound server that hosts the loopback device, as "name version"; none when there is none.
    static std::optional<QString> pluginId();

    // At start-up: an output left on the loopback device by a run that crashed is set back to what it
    // was, and the modules that run left are unloaded.
    static void restoreAudioLeftByEarlierRun();

private:
    struct AggregateDevice {
        uint32_t sinkModule;
        uint32_t microphoneFeed;
        uint32_t loopbackFeed;
    };

    void startPlaythrough();
    platform::CaptureDevice createAggregateDevice();
    void startDevicesInRealTime();
    void release();

    platform::CaptureDevice m_microphone;
    // Held while the engine lives, so that every helper's call reuses its connection.
    std::shared_ptr<platform::SoundServer> m_soundServer;
    std::optional<QString> m_previousDefaultOutputDeviceId;
    std::optional<AggregateDevice> m_aggregateDeviceId;
    std::unique_ptr<platform::PlayThrough> m_playthrough;
    bool m_driverActive = false;
};

} // namespace tarnvik::app
