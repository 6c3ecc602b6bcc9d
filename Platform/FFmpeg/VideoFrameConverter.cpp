/*
 * Converts capture frames to YUV 4:2:0 pictures of a fixed size and keeps a small pool of pictures
 * for reuse. convert() scales into a temporary BGRA buffer only when the sizes differ. It then
 * takes a pooled or new picture and writes the three planes into it. recycle() returns pictures to
 * the mutex-guarded pool, which holds at most eight.
 */
#include "Platform/FFmpeg/VideoFrameConverter.h"

#include "Platform/Media/MediaError.h"

#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>
#include <memory>

namespace tarnvik::platform {

namespace {
// Pictures kept for reuse; more are made when the encoder holds more.
constexpr std::size_t keptPictureCount = 8;
} // namespace

VideoFrameConverter::VideoFrameConverter(QSize trackSize) : m_trackSize(trackSize)
{
}

std::size_t VideoFrameConverter::pictureBytes() const
{
    // Y takes one byte a pixel, and U and V a quarter each: 1920 × 1080 × 3 / 2 = 3 110 400 bytes.
    return std::size_t(m_trackSize.width()) * std::size_t(m_trackSize.height()) * 3 / 2;
}

ffmpeg::Frame VideoFrameConverter::convert(const PixelBuffer& frame)
{
    const int width = m_trackSize.width();
    const int height = m_trackSize.height();
    const std::uint8_t* source = frame.data();
    int sourceStride = frame.bytesPerRow();
    std::unique_ptr<std::uint8_t[]> scaled;
    if (frame.size() != m_trackSize) {
        // Four bytes a pixel at the track's size; it is freed when convert() returns.
        scaled = std::make_unique<std::uint8_t[]>(std::size_t(width) * 4 * std::size_t(height));
        libyuv::ARGBScale(frame.data(), frame.bytesPerRow(), frame.width(), frame.height(), scaled.get(),
            width * 4, width, height, libyuv::kFilterBilinear);
        source = scaled.get();
        sourceStride = width * 4;
    }
    ffmpeg::Frame picture = takePicture();
    libyuv::ARGBToI420(source, sourceStride, picture->data[0], picture->linesize[0], picture->data[1],
        picture->linesize[1], picture->data[2], picture->linesize[2], width, height);
    return picture;
}

void VideoFrameConverter::recycle(ffmpeg::Frame picture)
{
    // A picture the encoder still refers to is left to it.
    if (!picture || av_frame_make_writable(picture.get()) < 0)
        return;
    std::lock_guard lock(m_mutex);
    if (m_free.size() < keptPictureCount)
        m_free.push_back(std::move(picture));
}

ffmpeg::Frame VideoFrameConverter::takePicture()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_free.empty()) {
            ffmpeg::Frame picture = std::move(m_free.back());
            m_free.pop_back();
            return picture;
        }
    }
    // A new picture's buffers use FFmpeg's default alignment, so linesize may exceed the width.
    ffmpeg::Frame picture(av_frame_alloc());
    if (!picture)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for a video picture"));
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = m_trackSize.width();
    picture->height = m_trackSize.height();
    MediaError::throwIfAvError(
        av_frame_get_buffer(picture.get(), 0), QStringLiteral("allocating a video picture"));
    return picture;
}

} // namespace tarnvik::platform
