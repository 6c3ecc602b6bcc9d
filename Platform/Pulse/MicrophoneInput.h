#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Platform/Media/CaptureInput.h"
#include "Platform/Pulse/StreamClock.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tarnvik::platform {

class PulseConnection;
class RecordStream;

// A sound-server source as a capture input: a microphone, or the mixed input of system audio (the
// monitor of a sink). Records 48 kHz mono float in 10-ms fragments on a connection of its own, so no
// request of the program ever waits behind it. Blocks are timed by a StreamClock: by counting samples,
// steered by the capture time measured for each block (MediaClock now, less what the source and stream
// still hold). When the server ends the stream (the source went away, the server stopped) the input
// tells its sink that it failed.
//
// start() and stop() come from the session's thread; the reader and the failure run on the
// connection's thread, only between them (the stream is closed before stop() returns).
class MicrophoneInput final : public AudioInput {
public:
    static constexpr int sampleRate = 48000;

    explicit MicrophoneInput(CaptureDevice device);
    ~MicrophoneInput() override;

    const CaptureDevice& device() const { return m_device; }
    QString description() const override;
    // Throws SoundServerError when the source is missing or cannot be recorded, MediaError when it
    // records already (also after a failure, until stop()).
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override;

private:
    void read(const float* samples, std::int64_t frameCount);
    void streamDidFail();

    const CaptureDevice m_device;
    std::shared_ptr<SampleSink> m_sink;
    std::shared_ptr<PulseConnection> m_connection;
    std::unique_ptr<RecordStream> m_stream;
    bool m_isMonitor = false;
    // The connection's thread only, while the stream runs.
    std::optional<StreamClock> m_clock;
};

} // namespace tarnvik::platform
