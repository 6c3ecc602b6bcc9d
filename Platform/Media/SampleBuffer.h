#pragma once

#include "Platform/Media/PixelBuffer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tarnvik::platform {

enum class MediaType {
    video = 1,
    audio,
};

QString mediaTypeName(MediaType type);

// A block of sound: 32-bit float samples, interleaved when there is more than one channel.
struct AudioBlock {
    int sampleRate = 0;
    int channelCount = 0;
    std::vector<float> samples;

    std::int64_t frameCount() const
    {
        return channelCount > 0 ? std::int64_t(samples.size()) / channelCount : 0;
    }
};

// One sample of a capture: a frame or a block of sound, stamped with the host time (MediaClock) at
// which it was captured. Copies share the pixels or samples; a sample is immutable once handed on.
class SampleBuffer {
public:
    static SampleBuffer video(
        std::shared_ptr<const PixelBuffer> pixels, std::int64_t ptsUs, std::int64_t durationUs);
    static SampleBuffer audio(std::shared_ptr<const AudioBlock> sound, std::int64_t ptsUs);
    // A sample that was captured but could not be kept (no free frame, a consumer behind): its time
    // and type only, for the outputs' "dropped" reports.
    static SampleBuffer dropped(MediaType type, std::int64_t ptsUs);

    MediaType mediaType() const { return m_mediaType; }
    // Host time of the first pixel or sample, in microseconds of MediaClock.
    std::int64_t ptsUs() const { return m_ptsUs; }
    double ptsSeconds() const { return double(m_ptsUs) / 1e6; }
    std::int64_t durationUs() const { return m_durationUs; }
    // A sample made by a capture (not default-constructed) with a presentation time.
    bool isValid() const { return m_isValid; }
    // Its pixels or samples are there to read.
    bool isDataReady() const { return m_pixels || m_sound; }

    const std::shared_ptr<const PixelBuffer>& pixelBuffer() const { return m_pixels; }
    const std::shared_ptr<const AudioBlock>& audioBlock() const { return m_sound; }

    // For log lines: "<SampleBuffer video 1280x720 pts 12.345678 s>".
    QString description() const;

    SampleBuffer() = default;

private:
    MediaType m_mediaType = MediaType::video;
    std::int64_t m_ptsUs = 0;
    std::int64_t m_durationUs = 0;
    bool m_isValid = false;
    std::shared_ptr<const PixelBuffer> m_pixels;
    std::shared_ptr<const AudioBlock> m_sound;
};

} // namespace tarnvik::platform
