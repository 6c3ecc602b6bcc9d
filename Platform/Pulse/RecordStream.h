#pragma once

#include "Platform/Pulse/PulseStream.h"

#include <chrono>

namespace tarnvik::platform {

// Records one source of the sound server in small fragments. A short fragment also keeps an idle null
// sink's monitor delivering in real time instead of in bursts. The source is never swapped for another
// by the server: when it goes away the stream fails.
class RecordStream final : public PulseStream {
public:
    // Runs on the connection's thread with its lock held, so it must not block and must be quick.
    // `samples` holds frames × channels interleaved samples, or is null for a stretch the server lost
    // (whose length is still given, so that time can be kept by counting samples).
    using Reader = std::function<void(const float* samples, std::int64_t frames)>;

    // Connects paused: start() begins. Throws SoundServerError when the source cannot be recorded.
    RecordStream(std::shared_ptr<PulseConnection> connection, const QString& sourceName, AudioFormat format,
        std::chrono::microseconds fragment, Reader reader, FailureHandler failed = {});
    ~RecordStream();

    // The time from capture to delivery of the next sample the reader will get: what the source and this
    // stream still hold. Best called from the reader; zero until the server has reported its timing.
    std::chrono::microseconds latency() const;

private:
    static void dataArrived(pa_stream* stream, size_t bytes, void* userdata);

    Reader m_reader;
};

} // namespace tarnvik::platform
