/*
 * Rewrites a recorded MP4 through FFmpeg's MP4 writer with faststart. rewrite opens the recording
 * and creates a new file beside it, and writeCopy makes one output track for each video or audio
 * track. copyPackets then moves the packets across, holding one per stream so that a missing
 * duration can be taken from the next packet. The copy replaces the original only after the
 * trailer is written and the file is synced and closed, and any exception removes the copy
 * instead.
 */
#include "Platform/FFmpeg/FastStartRewriter.h"

#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/FFmpeg/FileAvioContext.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/NewFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace tarnvik::platform {

namespace {

QByteArray fileUrl(const QString& path)
{
    // The file: prefix makes FFmpeg use its file protocol whatever the path contains, such as a
    // colon that would otherwise read as a protocol name.
    return "file:" + QFile::encodeName(path);
}

// A frame's or a sound packet's usual length, in the stream's time base.
std::int64_t nominalDuration(const AVStream* stream)
{
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && stream->avg_frame_rate.num > 0)
        return av_rescale_q(1, av_inv_q(stream->avg_frame_rate), stream->time_base);
    if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && parameters->frame_size > 0
        && parameters->sample_rate > 0)
        return av_rescale_q(parameters->frame_size, {1, parameters->sample_rate}, stream->time_base);
    return 0;
}

// Copies every packet. A packet that comes without a duration gets the time to its successor (the
// last one, its predecessor's or the usual one), so that the last frame of the regular file shows.
void copyPackets(AVFormatContext* input, AVFormatContext* output, const std::vector<int>& outputIndex)
{
    std::vector<ffmpeg::Packet> held(input->nb_streams);
    std::vector<std::int64_t> lastDuration(input->nb_streams, 0);
    for (unsigned i = 0; i < input->nb_streams; ++i)
        lastDuration[i] = nominalDuration(input->streams[i]);
    const auto write = [&](std::size_t index, std::int64_t nextDts) {
        AVPacket* packet = held[index].get();
        // For example, a held packet at dts 1000 followed by one at 1512 gets a duration of 512.
        if (packet->duration <= 0 && nextDts != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE)
            packet->duration = nextDts - packet->dts;
        if (packet->duration <= 0)
            packet->duration = lastDuration[index];
        lastDuration[index] = packet->duration;
        AVStream* out = output->streams[outputIndex[index]];
        // The writer may have picked its own time base in avformat_write_header, so timestamps are
        // converted to the output stream's time base.
        av_packet_rescale_ts(packet, input->streams[index]->time_base, out->time_base);
        packet->stream_index = out->index;
        // The byte position refers to the recorded file and has no meaning in the new one.
        packet->pos = -1;
        // av_interleaved_write_frame takes over the packet's data, and reset then frees the
        // emptied packet.
        MediaError::throwIfAvError(
            av_interleaved_write_frame(output, packet), QStringLiteral("writing the movie"));
        held[index].reset();
    };
    while (true) {
        ffmpeg::Packet packet(av_packet_alloc());
        if (!packet)
            throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for a packet"));
        const int status = av_read_frame(input, packet.get());
        if (status == AVERROR_EOF)
            break;
        MediaError::throwIfAvError(
            status, QStringLiteral("reading the recorded movie"), MediaErrorKind::ioError);
        const auto index = std::size_t(packet->stream_index);
        // Packets of tracks that were not copied, meaning anything other than video or audio, are
        // dropped here.
        if (index >= outputIndex.size() || outputIndex[index] < 0)
            continue;
        if (held[index])
            write(index, packet->dts);
        held[index] = std::move(packet);
    }
    for (std::size_t index = 0; index < held.size(); ++index)
        if (held[index])
            write(index, AV_NOPTS_VALUE);
}

void writeCopy(AVFormatContext* input, NewFile& file)
{
    FileAvioContext io(file);
    AVFormatContext* rawOutput = nullptr;
    MediaError::throwIfAvError(avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", nullptr),
        QStringLiteral("preparing the MP4 writer"));
    ffmpeg::OutputFormatContext output(rawOutput);
    output->pb = io.context();
    // Marks pb as supplied by the caller, and io frees it when it goes out of scope.
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Moving the index to the front reads the file back by its name.
    output->url = av_strdup(fileUrl(file.path()).constData());

    std::vector<int> outputIndex(input->nb_streams, -1);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* in = input->streams[i];
        const AVMediaType type = in->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        AVStream* out = avformat_new_stream(output.get(), nullptr);
        if (!out)
            throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for a movie track"));
        MediaError::throwIfAvError(
            avcodec_parameters_copy(out->codecpar, in->codecpar), QStringLiteral("copying a movie track"));
        // A zero tag lets the MP4 writer choose the tag for the codec instead of keeping the
        // input's.
        out->codecpar->codec_tag = 0;
        // The fragmented file does not keep AAC's frame size; the regular one's sound table needs it.
        if (out->codecpar->codec_id == AV_CODEC_ID_AAC && out->codecpar->frame_size == 0)
            out->codecpar->frame_size = 1024;
        out->time_base = in->time_base;
        outputIndex[i] = out->index;
    }

    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int headerStatus = avformat_write_header(output.get(), &options);
    av_dict_free(&options);
    // The write callback can return only an errno code. When it has failed, its own MediaError,
    // such as one for a full disk, is thrown in place of FFmpeg's generic status.
    auto check = [&](int status, const QString& operation) {
        if (status < 0 && io.writeError())
            throw *io.writeError();
        MediaError::throwIfAvError(status, operation);
    };
    check(headerStatus, QStringLiteral("writing the movie's header"));
    try {
        copyPackets(input, output.get(), outputIndex);
    } catch (const MediaError&) {
        if (io.writeError())
            throw *io.writeError();
        throw;
    }
    check(av_write_trailer(output.get()), QStringLiteral("finishing the movie"));
    // Writes out whatever is still in the I/O buffer, and a failure here shows only through
    // writeError.
    avio_flush(io.context());
    if (io.writeError())
        throw *io.writeError();
}

} // namespace

void FastStartRewriter::rewrite(const QString& path)
{
    AVFormatContext* rawInput = nullptr;
    MediaError::throwIfAvError(avformat_open_input(&rawInput, fileUrl(path).constData(), nullptr, nullptr),
        QStringLiteral("opening the recorded movie %1").arg(path), MediaErrorKind::ioError);
    ffmpeg::InputFormatContext input(rawInput);

    // The new file is made beside the original, so the later rename stays within one file system
    // and replaces the original in one step.
    NewFile copy = NewFile::createBeside(path);
    const QString copyPath = copy.path();
    try {
        writeCopy(input.get(), copy);
        // The copy is synced and closed before the rename, so the name never points at a copy that
        // is only in memory.
        copy.syncAndClose();
        if (std::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(path).constData()) != 0)
            throw MediaError::fromErrno(errno, QStringLiteral("replacing %1").arg(path));
    } catch (...) {
        // Covers failures of the copy, the sync and the rename alike; the original is unchanged
        // until the rename succeeds.
        QFile::remove(copyPath);
        throw;
    }
}

} // namespace tarnvik::platform
