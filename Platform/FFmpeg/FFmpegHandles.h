/*
 * Gives FFmpeg's codec contexts, frames, packets and format contexts owning handles, each freed by
 * its matching FFmpeg function.
 */
#pragma once

#include "Util/UniqueHandle.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

namespace tarnvik::platform::ffmpeg {

// FFmpeg's free functions take a pointer to the pointer; these take the pointer, for UniqueHandle.
inline void freeCodecContext(AVCodecContext* context)
{
    // The call nulls only this parameter's copy of the pointer.
    avcodec_free_context(&context);
}
inline void freeFrame(AVFrame* frame)
{
    av_frame_free(&frame);
}
inline void freePacket(AVPacket* packet)
{
    av_packet_free(&packet);
}
inline void closeInput(AVFormatContext* context)
{
    // Closing the input also closes the I/O that avformat_open_input opened, which
    // avformat_free_context, used for output, does not do.
    avformat_close_input(&context);
}

using CodecContext = util::UniqueHandle<AVCodecContext, freeCodecContext>;
using Frame = util::UniqueHandle<AVFrame, freeFrame>;
using Packet = util::UniqueHandle<AVPacket, freePacket>;
using OutputFormatContext = util::UniqueHandle<AVFormatContext, avformat_free_context>;
using InputFormatContext = util::UniqueHandle<AVFormatContext, closeInput>;

} // namespace tarnvik::platform::ffmpeg
