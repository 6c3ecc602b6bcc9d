#pragma once

#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/Media/PixelBuffer.h"

#include <QSize>

#include <cstddef>
#include <mutex>
#include <vector>

namespace tarnvik::platform {

// Turns BGR0 frames into the encoder's YUV 4:2:0 pictures of the track's size (libyuv, BT.601 limited
// range; scaled first when a frame has another size). A picture takes 1.5 bytes a pixel against the
// capture's 4, and the capture's frame is free again as soon as it is converted. Pictures are reused:
// give them back with recycle(). Any thread may call any function.
class VideoFrameConverter {
public:
    explicit VideoFrameConverter(QSize trackSize);

    QSize trackSize() const { return m_trackSize; }
    // The memory one picture holds.
    std::size_t pictureBytes() const;

    // Throws MediaError when memory runs out.
    ffmpeg::Frame convert(const PixelBuffer& frame);
    void recycle(ffmpeg::Frame picture);

private:
    ffmpeg::Frame takePicture();

    const QSize m_trackSize;
    std::mutex m_mutex; // guards m_free
    std::vector<ffmpeg::Frame> m_free;
};

} // namespace tarnvik::platform
