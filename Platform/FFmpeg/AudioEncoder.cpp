/*
 * Encodes the AAC track. encode turns each block's microsecond time into a track position in
 * sample frames, decides whether to snap it to where the track has got to, then fills a gap with
 * silence or cuts overlap before appending. append buffers interleaved samples and passes each
 * whole encoder frame to encodePending, which splits it into the planar frame and sends it, and
 * receivePackets passes whatever is ready to the sink. flush switches the encoder to draining, so
 * it must be the last call.
 */
#include "Platform/FFmpeg/AudioEncoder.h"

#include "Platform/Media/MediaError.h"

#include <algorithm>
#include <cmath>

namespace tarnvik::platform {

AudioEncoder::AudioEncoder(const AudioTrackSettings& settings) : m_settings(settings)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        throw MediaError(
            MediaErrorKind::unavailable, QStringLiteral("unavailable: this FFmpeg has no AAC encoder"));
    m_context.reset(avcodec_alloc_context3(codec));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_context || !m_frame || !m_packet)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for the audio encoder"));

    AVCodecContext* context = m_context.get();
    // Planar float means one plane per channel in encodePending, and a time base of one sample
    // makes pts count sample frames.
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = settings.sampleRate;
    av_channel_layout_default(&context->ch_layout, settings.channelCount);
    context->bit_rate = settings.bitRate;
    context->profile = FF_PROFILE_AAC_LOW;
    context->time_base = {1, settings.sampleRate};
    // Puts the codec's setup data in the context's extradata, where the MP4 writer expects it.
    context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    MediaError::throwIfAvError(
        avcodec_open2(context, codec, nullptr), QStringLiteral("opening the AAC encoder"));

    m_frame->format = AV_SAMPLE_FMT_FLTP;
    m_frame->sample_rate = settings.sampleRate;
    // frame_size is known only after avcodec_open2, so the frame is sized here, and its buffer
    // holds that many samples per channel.
    m_frame->nb_samples = context->frame_size;
    MediaError::throwIfAvError(av_channel_layout_copy(&m_frame->ch_layout, &context->ch_layout),
        QStringLiteral("preparing an audio frame"));
    MediaError::throwIfAvError(
        av_frame_get_buffer(m_frame.get(), 0), QStringLiteral("allocating an audio frame"));
}

void AudioEncoder::encode(const AudioBlock& block, std::int64_t ptsUs, const EncodedPacketSink& sink)
{
    if (block.sampleRate != m_settings.sampleRate || block.channelCount != m_settings.channelCount)
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("the audio track takes %1 Hz with %2 channel(s), not %3 Hz with %4")
                .arg(m_settings.sampleRate)
                .arg(m_settings.channelCount)
                .arg(block.sampleRate)
                .arg(block.channelCount));
    const std::int64_t frameCount = block.frameCount();
    // For example, at 48 kHz with a priming of 1024, a ptsUs of 100000 gives 4800 - 1024 = 3776.
    const std::int64_t timedIndex =
        std::llround(double(ptsUs) * m_settings.sampleRate / 1e6) - m_context->initial_padding;
    // At 48 kHz these come to 1440 frames of jitter and 48 frames for a missing stretch.
    const std::int64_t maxJitterFrames = maxJitterUs * m_settings.sampleRate / 1'000'000;
    const std::int64_t minMissingFrames = minMissingStretchUs * m_settings.sampleRate / 1'000'000;
    const bool isFirstBlock = m_nextFrameIndex == 0 && m_encodedFrameIndex == 0 && m_pending.empty();
    // The gap is measured from the previous block's own timed end, not from m_nextFrameIndex, so
    // earlier snapping cannot hide it. A previous end of 4800 and a new time of 4900 differ by 100
    // frames, which counts as a missing stretch.
    const bool followsMissingStretch =
        m_timedEndFrameIndex && timedIndex - *m_timedEndFrameIndex >= minMissingFrames;
    m_timedEndFrameIndex = timedIndex + frameCount;
    // The first block is placed exactly, and so is one after a missing stretch; others only when they
    // are out of step.
    std::int64_t startIndex = timedIndex;
    if (!isFirstBlock && !followsMissingStretch && std::abs(timedIndex - m_nextFrameIndex) <= maxJitterFrames)
        startIndex = m_nextFrameIndex;

    // Overlap with what is already placed is cut from the block's front. min keeps skipped within
    // the block, so a block lying wholly behind appends nothing.
    std::int64_t skipped = 0;
    if (startIndex > m_nextFrameIndex)
        appendSilence(startIndex - m_nextFrameIndex, sink);
    else
        skipped = std::min(frameCount, m_nextFrameIndex - startIndex);
    append(block.samples.data() + skipped * block.channelCount, frameCount - skipped, sink);
}

void AudioEncoder::flush(const EncodedPacketSink& sink)
{
    if (!m_pending.empty())
        encodePending(std::int64_t(m_pending.size()) / m_settings.channelCount, sink);
    MediaError::throwIfAvError(
        avcodec_send_frame(m_context.get(), nullptr), QStringLiteral("finishing the audio"));
    receivePackets(sink);
}

void AudioEncoder::append(const float* samples, std::int64_t frameCount, const EncodedPacketSink& sink)
{
    if (frameCount <= 0)
        return;
    m_pending.insert(m_pending.end(), samples, samples + frameCount * m_settings.channelCount);
    m_nextFrameIndex += frameCount;
    const std::int64_t frameSize = m_context->frame_size;
    // Only whole frames are sent here, and a remainder waits in m_pending for later blocks or for
    // flush.
    while (std::int64_t(m_pending.size()) >= frameSize * m_settings.channelCount)
        encodePending(frameSize, sink);
}

void AudioEncoder::appendSilence(std::int64_t frameCount, const EncodedPacketSink& sink)
{
    const std::vector<float> silence(std::size_t(frameCount * m_settings.channelCount), 0.0f);
    append(silence.data(), frameCount, sink);
}

void AudioEncoder::encodePending(std::int64_t frameCount, const EncodedPacketSink& sink)
{
    // The encoder may still reference the previous frame's buffers, so the frame gets its own
    // buffers before the planes are overwritten.
    MediaError::throwIfAvError(
        av_frame_make_writable(m_frame.get()), QStringLiteral("preparing an audio frame"));
    const int channels = m_settings.channelCount;
    m_frame->nb_samples = int(frameCount);
    for (int channel = 0; channel < channels; ++channel) {
        auto* plane = reinterpret_cast<float*>(m_frame->data[channel]);
        for (std::int64_t i = 0; i < frameCount; ++i)
            plane[i] = m_pending[std::size_t(i * channels + channel)];
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + frameCount * channels);
    m_frame->pts = m_encodedFrameIndex;
    m_encodedFrameIndex += frameCount;
    MediaError::throwIfAvError(
        avcodec_send_frame(m_context.get(), m_frame.get()), QStringLiteral("encoding audio"));
    receivePackets(sink);
}

void AudioEncoder::receivePackets(const EncodedPacketSink& sink)
{
    while (true) {
        const int status = avcodec_receive_packet(m_context.get(), m_packet.get());
        // EAGAIN means the encoder wants more input and EOF means draining is done; either one
        // ends this round.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return;
        MediaError::throwIfAvError(status, QStringLiteral("encoding audio"));
        m_packet->time_base = m_context->time_base;
        // Encoder timestamps start at minus the priming, and this shift starts the first packet at
        // 0 (for example, -1024 becomes 0).
        m_packet->pts += m_context->initial_padding;
        m_packet->dts += m_context->initial_padding;
        sink(m_packet.get());
        av_packet_unref(m_packet.get());
    }
}

} // namespace tarnvik::platform
