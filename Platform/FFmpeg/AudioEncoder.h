#pragma once

#include "Platform/FFmpeg/EncodedPacketSink.h"
#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/FFmpeg/MovieSettings.h"
#include "Platform/Media/SampleBuffer.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnvik::platform {

// Turns blocks of float samples into AAC (FFmpeg's own encoder, LC profile) and places them on the
// track by their times: the track starts at the movie's time 0, silence fills the time before the
// first block and any gap, and blocks that overlap what was written are cut. Small differences
// between a block's time and where the track has got to are jitter of the capture's timing and are
// ignored, so the sound stays continuous. But a block whose time lies past where the previous block's
// time said that one ended follows a stretch that never arrived (refused by a writer that was full,
// dropped on the way, lost by the sound server): it is placed at its time, and the missing stretch
// keeps its length in the track as silence. Were it closed up as jitter, every later sound would play
// early by the missing stretch, to the end of the movie.
//
// AAC begins with the encoder's priming samples, which a fragmented MP4 cannot mark for skipping. So
// the packets are stamped from 0 with the priming first, and the input is placed a priming's length
// early: the sound lines up with the picture from the first real sample on, in the fragmented file as
// in the rewritten one, and the movie opens with some 20 ms of silence.
//
// Used by one thread at a time (the movie writer's).
class AudioEncoder {
public:
    // Differences up to this are jitter; beyond it the track is moved back into step.
    static constexpr std::int64_t maxJitterUs = 30'000;
    // A block whose time lies this much or more past the end of the previous block, by the times of
    // the two, follows a missing stretch. A source's blocks continue one another exactly (their times
    // count samples), apart from the rounding to microseconds and the steps by which a stream clock
    // follows its device, at most half a millisecond (StreamClock::largestStepUs); a missing stretch
    // is at least a block, of milliseconds.
    static constexpr std::int64_t minMissingStretchUs = 1'000;

    // Throws MediaError when the encoder cannot be opened.
    explicit AudioEncoder(const AudioTrackSettings& settings);

    const AVCodecContext* codecContext() const { return m_context.get(); }

    // Encodes a block that starts at `ptsUs` (microseconds from the movie's start; samples before 0
    // are dropped). Throws MediaError for a block of another rate or channel count.
    void encode(const AudioBlock& block, std::int64_t ptsUs, const EncodedPacketSink& sink);
    // Encodes what is still buffered and drains the encoder. Throws MediaError.
    void flush(const EncodedPacketSink& sink);

private:
    void append(const float* samples, std::int64_t frameCount, const EncodedPacketSink& sink);
    void appendSilence(std::int64_t frameCount, const EncodedPacketSink& sink);
    void encodePending(std::int64_t frameCount, const EncodedPacketSink& sink);
    void receivePackets(const EncodedPacketSink& sink);

    AudioTrackSettings m_settings;
    ffmpeg::CodecContext m_context;
    ffmpeg::Frame m_frame;
    ffmpeg::Packet m_packet;
    std::vector<float> m_pending; // interleaved samples not yet a whole encoder frame
    std::int64_t m_nextFrameIndex = 0; // track position (in sample frames) of the next sample to place
    std::int64_t m_encodedFrameIndex = 0; // track position of m_pending's first sample
    // Where the previous block ended by its own time (track position, before any jitter was ignored).
    std::optional<std::int64_t> m_timedEndFrameIndex;
};

} // namespace tarnvik::platform
