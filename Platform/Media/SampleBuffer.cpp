/*
 * Builds capture samples, each a frame or a sound block with a presentation time. The samples
 * share their data through shared_ptrs. Derived samples are copies with one field changed:
 * orientation, pixels or time. Rotation copies every pixel into a new heap frame. It looks up each
 * upright position's stored pixel through storedPixel, which covers every ImageOrientation.
 */
#include "Platform/Media/SampleBuffer.h"

#include <QPoint>

#include <cmath>
#include <cstring>

namespace tarnvik::platform {

namespace {

using util::ImageOrientation;

// The pixel of a W × H frame stored in `orientation` that shows at (x, y) once the frame is upright.
QPoint storedPixel(ImageOrientation orientation, int x, int y, int width, int height)
{
    switch (orientation) {
    case ImageOrientation::up:
        // Example: in a 4 × 3 frame with orientation down, upright (0, 0) comes from stored (3,
        // 2).
        return {x, y};
    case ImageOrientation::upMirrored:
        return {width - 1 - x, y};
    case ImageOrientation::down:
        return {width - 1 - x, height - 1 - y};
    case ImageOrientation::downMirrored:
        return {x, height - 1 - y};
    case ImageOrientation::leftMirrored:
        // In the four quarter-turn cases, the width and height are those of the stored frame,
        // whose axes are swapped relative to the output.
        return {y, x};
    case ImageOrientation::right:
        return {y, height - 1 - x};
    case ImageOrientation::rightMirrored:
        return {width - 1 - y, height - 1 - x};
    case ImageOrientation::left:
        return {width - 1 - y, x};
    }
    // Reached only for a value outside the enum; the pixel is left in place.
    return {x, y};
}

bool turnsAQuarter(ImageOrientation orientation)
{
    return orientation == ImageOrientation::leftMirrored || orientation == ImageOrientation::right
        || orientation == ImageOrientation::rightMirrored || orientation == ImageOrientation::left;
}

} // namespace

QString mediaTypeName(MediaType type)
{
    switch (type) {
    case MediaType::video:
        return QStringLiteral("video");
    case MediaType::audio:
        return QStringLiteral("audio");
    }
    // Returned for a value outside the enum.
    return QStringLiteral("unknown");
}

SampleBuffer SampleBuffer::video(
    std::shared_ptr<const PixelBuffer> pixels, std::int64_t ptsUs, std::int64_t durationUs)
{
    SampleBuffer sample;
    sample.m_mediaType = MediaType::video;
    sample.m_ptsUs = ptsUs;
    sample.m_durationUs = durationUs;
    sample.m_isValid = true;
    sample.m_pixels = std::move(pixels);
    return sample;
}

SampleBuffer SampleBuffer::audio(std::shared_ptr<const AudioBlock> sound, std::int64_t ptsUs)
{
    SampleBuffer sample;
    sample.m_mediaType = MediaType::audio;
    sample.m_ptsUs = ptsUs;
    if (sound && sound->sampleRate > 0)
        sample.m_durationUs = sound->frameCount() * 1'000'000 / sound->sampleRate;
    sample.m_isValid = true;
    sample.m_sound = std::move(sound);
    return sample;
}

SampleBuffer SampleBuffer::dropped(MediaType type, std::int64_t ptsUs)
{
    SampleBuffer sample;
    sample.m_mediaType = type;
    sample.m_ptsUs = ptsUs;
    // A dropped sample is valid but carries no data, and its duration is 0.
    sample.m_isValid = true;
    return sample;
}

double SampleBuffer::ptsSeconds() const
{
    return isPresentationTimeValid() ? double(m_ptsUs) / 1e6 : std::nan("");
}

std::optional<util::ImageOrientation> SampleBuffer::orientation() const
{
    // Raw values outside the range up..left, as the enum numbers them, yield no orientation rather
    // than an undefined enum value.
    if (!m_orientationAttachment || *m_orientationAttachment < std::uint32_t(ImageOrientation::up)
        || *m_orientationAttachment > std::uint32_t(ImageOrientation::left))
        return std::nullopt;
    return ImageOrientation(*m_orientationAttachment);
}

SampleBuffer SampleBuffer::withOrientationAttachment(std::uint32_t rawValue) const
{
    SampleBuffer copy = *this;
    copy.m_orientationAttachment = rawValue;
    return copy;
}

std::optional<SampleBuffer> SampleBuffer::rotated(util::ImageOrientation orientation) const
{
    if (!m_pixels)
        return std::nullopt;
    const PixelBuffer& source = *m_pixels;
    // A quarter turn swaps the axes: a 1280 × 720 source gives a 720 × 1280 frame with rows of
    // 2880 bytes.
    const QSize size = turnsAQuarter(orientation) ? source.size().transposed() : source.size();
    const int bytesPerRow = size.width() * 4;
    // The new frame is plain heap storage, not taken from any pool.
    auto turned = std::make_shared<PixelBuffer>(size.width(), size.height(), bytesPerRow,
        std::make_unique<HeapPixelStorage>(std::size_t(bytesPerRow) * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        std::uint8_t* row = turned->row(y);
        for (int x = 0; x < size.width(); ++x) {
            const QPoint from = storedPixel(orientation, x, y, source.width(), source.height());
            // Each pixel is copied as all four bytes, so the unused fourth byte is carried over
            // unchanged.
            std::memcpy(row + x * 4, source.row(from.y()) + from.x() * 4, 4);
        }
    }
    // The copy keeps the time, duration, type and orientation attachment; only the pixels change.
    SampleBuffer result = *this;
    result.m_pixels = std::move(turned);
    return result;
}

std::optional<SampleBuffer> SampleBuffer::adjustingTimestamps(std::int64_t offsetUs) const
{
    if (!m_isValid)
        return std::nullopt;
    SampleBuffer copy = *this;
    // The unknown-time sentinel is left as it is, rather than shifted.
    if (isPresentationTimeValid())
        copy.m_ptsUs = m_ptsUs - offsetUs;
    return copy;
}

QString SampleBuffer::description() const
{
    QString content = QStringLiteral("no data");
    // A sample has pixels or sound, never both; a dropped sample prints "no data".
    if (m_pixels)
        content = QStringLiteral("%1x%2").arg(m_pixels->width()).arg(m_pixels->height());
    else if (m_sound)
        content = QStringLiteral("%1 frames at %2 Hz").arg(m_sound->frameCount()).arg(m_sound->sampleRate);
    return QStringLiteral("<SampleBuffer %1 %2 pts %3 s>")
        .arg(mediaTypeName(m_mediaType), content, QString::number(ptsSeconds(), 'f', 6));
}

} // namespace tarnvik::platform
