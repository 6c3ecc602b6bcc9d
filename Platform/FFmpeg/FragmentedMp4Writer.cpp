#include "Platform/FFmpeg/FragmentedMp4Writer.h"

#include "Platform/FFmpeg/MediaFileProbe.h"
#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace tarnvik::platform {

namespace {

AVStream* addStream(AVFormatContext* format, const AVCodecContext& codec)
{
    AVStream* stream = avformat_new_stream(format, nullptr);
    if (!stream)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for a movie track"));
    MediaError::throwIfAvError(avcodec_parameters_from_context(stream->codecpar, &codec),
        QStringLiteral("describing a movie track"));
    stream->time_base = codec.time_base;
    // The file's default frame duration comes from here; without it a fragment's frames read
    // back with no duration at all.
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO)
        stream->avg_frame_rate = codec.framerate;
    return stream;
}

} // namespace

FragmentedMp4Writer::FragmentedMp4Writer(
    NewFile file, const AVCodecContext& video, const AVCodecContext* audio)
    : m_file(std::move(file))
{
    try {
        m_io = std::make_unique<FileAvioContext>(m_file);
        writeHeader(video, audio);
    } catch (...) {
        m_file.remove();
        throw;
    }
}

void FragmentedMp4Writer::writeHeader(const AVCodecContext& video, const AVCodecContext* audio)
{
    AVFormatContext* format = nullptr;
    MediaError::throwIfAvError(avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr),
        QStringLiteral("preparing the MP4 writer"));
    m_format.reset(format);
    format->pb = m_io->context();
    format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_FLUSH_PACKETS;
    // Packets of one track are not held back waiting for the other (a movie without sound) longer than this.
    format->max_interleave_delta = 1'000'000;
    m_videoStream = addStream(format, video);
    if (audio)
        m_audioStream = addStream(format, *audio);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", "250000", 0);
    const int status = avformat_write_header(format, &options);
    av_dict_free(&options);
    throwIfFailed(status, QStringLiteral("writing the movie's header"));
    avio_flush(m_io->context());
    if (m_io->writeError())
        throw *m_io->writeError();
    m_headerBytes = m_wholeBytes = avio_tell(m_io->context());
}

FragmentedMp4Writer::~FragmentedMp4Writer()
{
    if (m_finished)
        return;
    // Cancelled: the fragment under way is written, and the file's end after it.
    if (!m_trailerTried && !m_io->writeError()) {
        m_trailerTried = true;
        if (av_write_trailer(m_format.get()) >= 0) {
            avio_flush(m_io->context());
            if (!m_io->writeError())
                m_wholeBytes = avio_tell(m_io->context());
        }
    }
    if (m_io->writeError()) {
        // A fragment cut short by the failure goes: the file ends with its last whole one, and plays.
        try {
            m_file.truncate(std::uint64_t(m_wholeBytes));
        } catch (const MediaError&) {
            // The whole fragments before the cut one still play.
        }
    }
    if (m_wholeBytes == m_headerBytes || !MediaFileProbe::holdsPicture(path()))
        m_file.remove();
}

void FragmentedMp4Writer::write(MediaType track, AVPacket* packet)
{
    AVStream* stream = track == MediaType::video ? m_videoStream : m_audioStream;
    if (!stream)
        throw MediaError(MediaErrorKind::invalidArgument,
            QStringLiteral("the movie has no %1 track").arg(mediaTypeName(track)));
    av_packet_rescale_ts(packet, packet->time_base, stream->time_base);
    packet->time_base = stream->time_base;
    packet->stream_index = stream->index;
    throwIfFailed(av_interleaved_write_frame(m_format.get(), packet), QStringLiteral("writing the movie"));
    // Each packet is flushed (AVFMT_FLAG_FLUSH_PACKETS), and the muxer writes a fragment at once: the
    // file now ends with a whole fragment.
    m_wholeBytes = avio_tell(m_io->context());
}

void FragmentedMp4Writer::finish()
{
    m_trailerTried = true;
    throwIfFailed(av_write_trailer(m_format.get()), QStringLiteral("finishing the movie"));
    avio_flush(m_io->context());
    if (m_io->writeError())
        throw *m_io->writeError();
    m_finished = true;
    m_file.syncAndClose();
}

void FragmentedMp4Writer::throwIfFailed(int status, const QString& operation) const
{
    // The file's own error says more than FFmpeg's echo of it ("no space" rather than "I/O error"), and
    // counts also where FFmpeg let it pass.
    if (m_io->writeError())
        throw *m_io->writeError();
    MediaError::throwIfAvError(status, operation);
}

} // namespace tarnvik::platform
