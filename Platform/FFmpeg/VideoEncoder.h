#pragma once

#include "Platform/FFmpeg/EncodedPacketSink.h"
#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/FFmpeg/MovieSettings.h"

#include <cstdint>

namespace tarnvik::platform {

// Turns YUV 4:2:0 pictures (VideoFrameConverter's: BT.601 limited range, so the stream is tagged
// smpte170m) into H.264 with libx264. Pictures are timed by their presentation times (variable frame
// rate) and never reordered (no B-frames), so a packet's decoding time is its presentation time, also
// in a file cut short by a crash.
//
// Used by one thread at a time (the movie writer's).
class VideoEncoder {
public:
    // Throws MediaError when libx264 cannot be opened with the settings.
    explicit VideoEncoder(const VideoTrackSettings& settings);

    const AVCodecContext* codecContext() const { return m_context.get(); }

    // Encodes a picture of the track's size shown from `ptsUs` (microseconds from the movie's start) for
    // about `durationUs` (until the next one comes). Times that do not increase are moved just past the
    // last one. Throws MediaError.
    void encode(AVFrame& picture, std::int64_t ptsUs, std::int64_t durationUs, const EncodedPacketSink& sink);
    // Drains the frames the encoder still holds. Throws MediaError.
    void flush(const EncodedPacketSink& sink);

private:
    void receivePackets(const EncodedPacketSink& sink);

    ffmpeg::CodecContext m_context;
    ffmpeg::Packet m_packet;
    std::int64_t m_lastPts = -1;
    std::int64_t m_frameDuration =
        0; // in the codec's time base; tells the file how long a fragment's last frame lasts
};

} // namespace tarnvik::platform
