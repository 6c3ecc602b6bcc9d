#pragma once

#include "Platform/Media/PixelBuffer.h"
#include "Util/MediaValues.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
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
// which it was captured. Copies share the pixels or samples; a sample is immutable once handed on (the
// operations below make new samples).
class SampleBuffer {
public:
    // The presentation time of a sample whose time is not known; writers refuse such samples.
    static constexpr std::int64_t invalidTimeUs = std::numeric_limits<std::int64_t>::min();

    static SampleBuffer video(
        std::shared_ptr<const PixelBuffer> pixels, std::int64_t ptsUs, std::int64_t durationUs);
    static SampleBuffer audio(std::shared_ptr<const AudioBlock> sound, std::int64_t ptsUs);
    // A sample that was captured but could not be kept (no free frame, a consumer behind): its time
    // and type only, for the outputs' "dropped" reports.
    static SampleBuffer dropped(MediaType type, std::int64_t ptsUs);

    MediaType mediaType() const { return m_mediaType; }
    // Host time of the first pixel or sample, in microseconds of MediaClock; invalidTimeUs when unknown.
    std::int64_t ptsUs() const { return m_ptsUs; }
    // NaN when the time is unknown.
    double ptsSeconds() const;
    bool isPresentationTimeValid() const { return m_ptsUs != invalidTimeUs; }
    std::int64_t durationUs() const { return m_durationUs; }
    // A sample made by a capture (not default-constructed).
    bool isValid() const { return m_isValid; }
    // Its pixels or samples are there to read.
    bool isDataReady() const { return m_pixels || m_sound; }

    const std::shared_ptr<const PixelBuffer>& pixelBuffer() const { return m_pixels; }
    const std::shared_ptr<const AudioBlock>& audioBlock() const { return m_sound; }

    // How a frame must be turned to be shown upright, where its source says so (a camera held on its
    // side): the orientation attachment, an image-file orientation number. Absent when there is none or
    // its number names no orientation.
    std::optional<util::ImageOrientation> orientation() const;
    // A copy that carries the orientation attachment `rawValue`.
    SampleBuffer withOrientationAttachment(std::uint32_t rawValue) const;
    // A new frame with the pixels turned as the orientation says, so that they show upright (a
    // quarter turn swaps width and height), with the same time and duration. Absent for a sample
    // without pixels.
    std::optional<SampleBuffer> rotated(util::ImageOrientation orientation) const;
    // A copy whose presentation time is `offsetUs` earlier; the duration stays. A sample whose time is
    // unknown keeps it unknown. Absent for a sample no capture made.
    std::optional<SampleBuffer> adjustingTimestamps(std::int64_t offsetUs) const;

    // For log lines: "<SampleBuffer video 1280x720 pts 12.345678 s>".
    QString description() const;

    SampleBuffer() = default;

private:
    MediaType m_mediaType = MediaType::video;
    std::int64_t m_ptsUs = invalidTimeUs;
    std::int64_t m_durationUs = 0;
    bool m_isValid = false;
    std::optional<std::uint32_t> m_orientationAttachment;
    std::shared_ptr<const PixelBuffer> m_pixels;
    std::shared_ptr<const AudioBlock> m_sound;
};

} // namespace tarnvik::platform
