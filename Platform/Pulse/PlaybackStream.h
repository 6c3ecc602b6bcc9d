#pragma once

#include "Platform/Pulse/PulseStream.h"

#include <chrono>

namespace tarnvik::platform {

// Plays into one sink of the sound server, or into the default output, asking its writer for audio as
// the server needs it.
class PlaybackStream final : public PulseStream {
public:
    // Fills `frames` × channels interleaved samples. Runs on the connection's thread with its lock held,
    // so it must not block and must be quick.
    using Writer = std::function<void(float* samples, std::int64_t frames)>;

    enum class Rate {
        fixed = 1,
        variable, // setSampleRate() may change the rate while playing, as a varispeed does
    };

    struct Buffering {
        std::chrono::microseconds target; // the audio the server holds ahead of the output
        std::chrono::microseconds request; // the least it asks for at a time
    };

    // `sinkName` empty: the default output, which the stream follows when the default changes, as other
    // programs' sound does. Named: that sink only; when it goes the stream fails. Connects paused:
    // start() begins. Throws SoundServerError when the sink cannot be played into.
    PlaybackStream(std::shared_ptr<PulseConnection> connection, const QString& sinkName, AudioFormat format,
        Buffering buffering, Rate rate, Writer writer, FailureHandler failed = {});
    ~PlaybackStream();

    // Plays the stream's samples at this rate from now on (Rate::variable). Does not wait, so the writer
    // may call it.
    void setSampleRate(std::uint32_t sampleRate);

    // How much of the stream the output has played by now: what was written, less what the server and the
    // output still hold, and not counting a stretch the stream ran dry (from the server's next report of its
    // timing, which each call asks for when the last is a tenth of a second old). Zero until the first
    // report.
    std::chrono::microseconds played() const;

private:
    static void spaceAvailable(pa_stream* stream, size_t bytes, void* userdata);

    Writer m_writer;
};

} // namespace tarnvik::platform
