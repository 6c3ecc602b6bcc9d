#pragma once

#include "Platform/Audio/AudioRingBuffer.h"
#include "Platform/Pulse/PlaybackStream.h"
#include "Platform/Pulse/RecordStream.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnvik::platform {

// The play-through engine: a record stream on the input (the loopback device's monitor) stores what it
// hears in a ring buffer by sample time on its own thread (the input thread); a playback stream on the
// output device, on another thread (the output thread), fetches it a little behind the newest input.
// The playback stream's variable rate stands in for a varispeed: it is nudged so that the reader keeps
// its distance behind the writer while the two devices' clocks drift apart.
class CAPlayThrough {
public:
    // Builds the engine, paused. `deviceLost` runs (on a stream's thread) when the server ends either
    // stream, because its device went away or changed. Throws SoundServerError when it cannot be built.
    CAPlayThrough(
        const QString& inputSourceName, const QString& outputSinkName, std::function<void()> deviceLost);
    ~CAPlayThrough();

    CAPlayThrough(const CAPlayThrough&) = delete;
    CAPlayThrough& operator=(const CAPlayThrough&) = delete;

    // Each start begins a new alignment of output to input. Both throw SoundServerError.
    void start();
    void stop();
    bool isRunning() const;

private:
    struct Planar {
        std::vector<float> samples;
        std::vector<AudioBuffer> buffers;
        std::int64_t capacityFrames = 0;
    };
    static Planar makePlanar(int channelCount, std::int64_t capacityFrames);

    void input(const float* samples, std::int64_t frames); // input thread
    void render(float* samples, std::int64_t frames); // output thread
    void renderBlock(float* samples, std::int64_t frames); // output thread
    void adjustRate(std::int64_t lead, std::int64_t frames); // output thread
    void skipAhead(std::int64_t lead); // output thread
    void settleAgain(); // output thread
    void setPlaybackRate(std::uint32_t rate); // output thread

    std::function<void()> m_deviceLost;
    AudioFormat m_format;
    std::int64_t m_bufferFrames = 0; // one input fragment
    std::int64_t m_leadFrames = 0; // how far the reader keeps behind the newest input
    AudioRingBuffer m_ringBuffer;

    // Input thread.
    Planar m_inputBuffers;
    AudioRingBuffer::SampleTime m_inputTime = 0;
    // Written by the input thread (and by start and stop while the streams are paused), read by the output
    // thread: the time of the first input since the start, −1 before it.
    std::atomic<AudioRingBuffer::SampleTime> m_firstInputTime {-1};
    // Set by start and stop, taken by the output thread: begin a new alignment.
    std::atomic<bool> m_realign {true};

    // Output thread.
    Planar m_outputBuffers;
    AudioRingBuffer::SampleTime m_outputTime = 0;
    AudioRingBuffer::SampleTime m_firstOutputTime = -1;
    AudioRingBuffer::SampleTime m_inputToOutputOffset = 0; // input time = output time − offset
    bool m_waitingForInput = true; // silent until the reader's lead is there
    double m_settlingLeadSum = 0; // frames × frames, over the settling time
    std::int64_t m_settlingFrames = 0;
    std::optional<double> m_targetLead; // where the lead settled after the alignment
    double m_averageLead = 0;
    std::int64_t m_framesSinceRateChange = 0;
    std::uint32_t m_playbackRate = 0;

    // Last, so that they stop first: their callbacks use everything above.
    std::shared_ptr<PulseConnection> m_inputConnection;
    std::shared_ptr<PulseConnection> m_outputConnection;
    std::unique_ptr<RecordStream> m_input;
    std::unique_ptr<PlaybackStream> m_output;
};

} // namespace tarnvik::platform
