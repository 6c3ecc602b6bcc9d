#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Tarnvik/Audio/AudioCaptureSession.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnvik::platform {
class PlaybackStream;
class PlayThrough;
class SoundServer;
} // namespace tarnvik::platform

namespace tarnvik::app {

class AudioGuardian;

// Makes the sound the machine plays part of a movie recording. Set up for one recording, it:
//   1. makes the loopback device ("TarnvikDevice"),
//   2. makes it the default output, so that everything played goes into it,
//   3. plays it through to the output that was the default before, so the user still hears it,
//   4. gives the capture session the mixed input "Tarnvik Recorder Audio Input" as its only audio input:
//      the microphone and the loopback device's monitor, each recorded on its own and mixed in the
//      program by their capture times. (Mixing them in the sound server, through loopback modules into
//      a device made of nothing, let the sound fall behind the picture by about 15 ms a minute.)
// Releasing it, which happens when it is destroyed and at once when its set-up fails, undoes all four.
// Should the program die meanwhile, an AudioGuardian undoes them within moments; and the previous default
// output is kept in the user defaults while the engine runs, so that the next start can undo them too
// (restoreAudioLeftByEarlierRun()).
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
    // was, and the modules that run left are unloaded. Waits for the sound server: off the main thread.
    static void restoreAudioLeftByEarlierRun();

    // The clean-up of both that and the guardian: when the default output is the loopback device and
    // `previousOutput` (may be empty) still exists, it becomes the default again; then every module of
    // the program is unloaded. Failures are logged.
    static void restoreAudio(const QString& previousOutput);

private:
    // The mixed input: its name, and its sources in order, the microphone first.
    struct AggregateDevice {
        platform::CaptureDevice device;
        QList<platform::CaptureDevice> subdevices;
    };

    void startGuardian();
    void startPlaythrough();
    AggregateDevice createAggregateDevice();
    void startLoopbackInRealTime();
    void release();

    platform::CaptureDevice m_microphone;
    // Held while the engine lives, so that every helper's call reuses its connection.
    std::shared_ptr<platform::SoundServer> m_soundServer;
    std::optional<QString> m_previousDefaultOutputDeviceId;
    std::unique_ptr<platform::PlayThrough> m_playthrough;
    // Plays silence into the loopback device when there is no play-through to read it at once, which
    // keeps it in real time (see startLoopbackInRealTime()).
    std::unique_ptr<platform::PlaybackStream> m_loopbackKeeper;
    // While the default output is swapped.
    std::unique_ptr<AudioGuardian> m_guardian;
    bool m_driverActive = false;
};

} // namespace tarnvik::app
