/*
 * Wraps a libx264 codec context. The constructor checks the size and opens the codec. encode()
 * stamps each picture with a strictly increasing pts in a 90 kHz base and sends it, and flush()
 * sends the end of the stream. Both then drain every ready packet into the sink. m_lastPts and
 * m_frameDuration carry over between calls, so pictures must come one thread at a time.
 */
#include "Platform/FFmpeg/VideoEncoder.h"

#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QThread>

#include <algorithm>

namespace tarnvik::platform {

namespace {
// 90 kHz, the usual clock of video tracks: fine enough for any frame time.
constexpr AVRational videoTimeBase {1, 90000};
} // namespace

VideoEncoder::VideoEncoder(const VideoTrackSettings& settings)
{
    // YUV 4:2:0 halves both chroma dimensions, so odd or tiny sizes are refused before any codec
    // is made.
    if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2)
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("a video track needs an even size, not %1x%2")
                .arg(settings.width)
                .arg(settings.height));
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        throw MediaError(
            MediaErrorKind::unavailable, QStringLiteral("unavailable: this FFmpeg has no libx264 encoder"));
    m_context.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    if (!m_context || !m_packet)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for the video encoder"));

    AVCodecContext* context = m_context.get();
    context->width = settings.width;
    context->height = settings.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = videoTimeBase;
    context->framerate = {30, 1}; // a hint for rate control; frames keep their own times
    context->gop_size = settings.keyFrameInterval;
    context->max_b_frames = 0;
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_SMPTE170M;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    // With this flag the SPS and PPS go into the codec's extradata rather than into every key
    // frame.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Every frame thread holds a frame back: beyond four they add latency (what a crash loses) and
    // little speed for a screen.
    context->thread_count = std::min(4, QThread::idealThreadCount() * 3 / 2);
    // Preset and CRF are x264's private options, so they go on priv_data before avcodec_open2
    // reads them.
    av_opt_set(context->priv_data, "preset", settings.x264Preset.toUtf8().constData(), 0);
    av_opt_set_double(context->priv_data, "crf", settings.constantRateFactor, 0);
    MediaError::throwIfAvError(
        avcodec_open2(context, codec, nullptr), QStringLiteral("opening the H.264 encoder"));
}

void VideoEncoder::encode(
    AVFrame& picture, std::int64_t ptsUs, std::int64_t durationUs, const EncodedPacketSink& sink)
{
    // Example: 33 367 µs × 90 000 / 1 000 000 gives 3003 ticks. A repeated or earlier time gets
    // m_lastPts + 1. m_lastPts starts at −1, so a first pts of 0 is kept.
    std::int64_t pts = av_rescale_q(ptsUs, {1, 1'000'000}, videoTimeBase);
    if (pts <= m_lastPts)
        pts = m_lastPts + 1;
    m_lastPts = pts;
    // Only the latest duration is kept, and receivePackets uses it for any packet that comes out
    // without one.
    m_frameDuration = av_rescale_q(durationUs, {1, 1'000'000}, videoTimeBase);
    picture.pts = pts;
    MediaError::throwIfAvError(
        avcodec_send_frame(m_context.get(), &picture), QStringLiteral("encoding a video frame"));
    receivePackets(sink);
}

void VideoEncoder::flush(const EncodedPacketSink& sink)
{
    MediaError::throwIfAvError(
        avcodec_send_frame(m_context.get(), nullptr), QStringLiteral("finishing the video"));
    receivePackets(sink);
}

void VideoEncoder::receivePackets(const EncodedPacketSink& sink)
{
    while (true) {
        const int status = avcodec_receive_packet(m_context.get(), m_packet.get());
        // EAGAIN means the encoder wants more input, and EOF that a flush has emptied it. Either
        // one ends this drain without error.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return;
        MediaError::throwIfAvError(status, QStringLiteral("encoding a video frame"));
        m_packet->time_base = m_context->time_base;
        if (m_packet->duration <= 0)
            m_packet->duration = m_frameDuration;
        sink(m_packet.get());
        // The one packet is reused, so the sink must take its own reference if it keeps the data
        // past its call.
        av_packet_unref(m_packet.get());
    }
}

} // namespace tarnvik::platform
