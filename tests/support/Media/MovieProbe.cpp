/*
 * Inspects movie files through FFmpeg for tests. summarize() reads container and track parameters
 * without decoding. decode() opens a file, picks the best stream of a type, feeds each of its
 * packets to a decoder, flushes the decoder, and hands every frame to a callback that the public
 * probes build on. topLevelBoxes() and hasWholeBoxes() instead walk the raw bytes as size-prefixed
 * boxes. The ...SoFar counters turn any exception into zero.
 */
#include "tests/support/Media/MovieProbe.h"

#include <QColor>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <stdexcept>

namespace tarnvik::testing {

namespace {

// The deleters wrap FFmpeg's release calls, which take a pointer to the pointer. A throw after
// allocation therefore still frees what was opened.
struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;

Input open(const QString& path)
{
    AVFormatContext* context = nullptr;
    // The "file:" prefix selects FFmpeg's file protocol, so the path is not read as a URL of
    // another protocol.
    if (avformat_open_input(&context, ("file:" + path.toUtf8()).constData(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + path.toStdString());
    // Wrapped before the stream probe, so a failure there still closes the input.
    Input input(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        throw std::runtime_error("cannot read the tracks of " + path.toStdString());
    return input;
}

Codec openDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw std::runtime_error("no decoder");
    Codec context(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(context.get(), stream->codecpar);
    // Gives the decoder the stream's time base, so frame timestamps come out in the stream's units
    // for seconds() to convert.
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        throw std::runtime_error("cannot open the decoder");
    return context;
}

// Decodes the one stream of the given type and calls `visit` with every decoded frame.
void decode(
    const QString& path, AVMediaType type, const std::function<void(AVFrame*, const AVStream*)>& visit)
{
    Input input = open(path);
    // Passing -1 for the wanted and related streams lets FFmpeg choose the default track of that
    // type.
    const int index = av_find_best_stream(input.get(), type, -1, -1, nullptr, 0);
    if (index < 0)
        throw std::runtime_error("no such track in " + path.toStdString());
    const AVStream* stream = input->streams[index];
    Codec decoder = openDecoder(stream);
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    // One packet can yield zero or several frames, so frames are received until the decoder wants
    // more input. Each frame is unreferenced after `visit`, so `visit` must copy whatever it
    // keeps.
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            visit(frame.get(), stream);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Packets of other streams are skipped. A packet the decoder rejects is dropped, and
        // reading goes on.
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into draining, so frames it still holds come out in the last
    // drain().
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
}

// A missing timestamp counts as 0 s. A present one is scaled by the time base: 90000 in 1/90000
// gives 1.0 s.
double seconds(std::int64_t timestamp, AVRational timeBase)
{
    return timestamp == AV_NOPTS_VALUE ? 0 : double(timestamp) * av_q2d(timeBase);
}

} // namespace

MovieSummary MovieProbe::summarize(const QString& path)
{
    Input input = open(path);
    MovieSummary summary;
    summary.formatName = QString::fromUtf8(input->iformat->name);
    // The container duration is in AV_TIME_BASE units (microseconds), so 2500000 gives 2.5 s.
    summary.durationSeconds = input->duration == AV_NOPTS_VALUE ? 0 : double(input->duration) / AV_TIME_BASE;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        TrackSummary track;
        track.codecName = QString::fromUtf8(avcodec_get_name(parameters->codec_id));
        if (const char* profile = avcodec_profile_name(parameters->codec_id, parameters->profile))
            track.profile = QString::fromUtf8(profile);
        if (const char* space = av_color_space_name(parameters->color_space))
            track.colorSpace = QString::fromUtf8(space);
        track.width = parameters->width;
        track.height = parameters->height;
        track.sampleRate = parameters->sample_rate;
        track.channelCount = parameters->ch_layout.nb_channels;
        track.startSeconds = seconds(stream->start_time, stream->time_base);
        // Only the first video stream and the first audio stream are kept; later ones are read and
        // left out.
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !summary.video)
            summary.video = track;
        else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && !summary.audio)
            summary.audio = track;
    }
    return summary;
}

void MovieProbe::decodeVideo(const QString& path, const std::function<void(double, const QImage&)>& visit)
{
    SwsContext* scaler = nullptr;
    decode(path, AVMEDIA_TYPE_VIDEO, [&](AVFrame* frame, const AVStream* stream) {
        // The cached context is reused while the frame's size and format stay the same. Output is
        // BGRA at the same size, and SWS_POINT applies since nothing is scaled.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
            frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        // Decode with the matrix the stream names, as a careful player does.
        const int space = frame->colorspace == AVCOL_SPC_UNSPECIFIED ? AVCOL_SPC_BT709 : frame->colorspace;
        const int* coefficients = sws_getCoefficients(space);
        // The same matrix is used on both sides. The source range is full only for JPEG range, and
        // the output is full range. Brightness is 0, and contrast and saturation are 1.0 in 16.16
        // fixed point.
        sws_setColorspaceDetails(scaler, coefficients, frame->color_range == AVCOL_RANGE_JPEG, coefficients,
            1, 0, 1 << 16, 1 << 16);
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        // The packed output has a single plane, written straight into the image's pixels.
        std::uint8_t* destination[4] = {image.bits(), nullptr, nullptr, nullptr};
        const int destinationStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, destinationStride);
        visit(seconds(frame->best_effort_timestamp, stream->time_base), image);
    });
    sws_freeContext(scaler);
}

std::vector<double> MovieProbe::videoFrameTimes(const QString& path)
{
    std::vector<double> times;
    decode(path, AVMEDIA_TYPE_VIDEO, [&](AVFrame* frame, const AVStream* stream) {
        times.push_back(seconds(frame->best_effort_timestamp, stream->time_base));
    });
    return times;
}

DecodedSound MovieProbe::decodeAudio(const QString& path)
{
    DecodedSound sound;
    bool first = true;
    decode(path, AVMEDIA_TYPE_AUDIO, [&](AVFrame* frame, const AVStream* stream) {
        // The sample rate and start time come from the first decoded frame only.
        if (first) {
            sound.sampleRate = frame->sample_rate;
            sound.startSeconds = seconds(frame->best_effort_timestamp, stream->time_base);
            first = false;
        }
        if (frame->format != AV_SAMPLE_FMT_FLTP)
            throw std::runtime_error("the probe reads planar float sound only");
        // Only plane 0 is read. For planar float that is the first channel, so with several
        // channels only the first is collected.
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        sound.samples.insert(sound.samples.end(), samples, samples + frame->nb_samples);
    });
    return sound;
}

QColor meanColor(const QImage& image, const QRect& rect)
{
    // The rect is clipped to the image. An empty area gives black, because the count floors at 1
    // while the sums stay 0. Pixels are read as 32-bit QRgb values.
    const QRect area = rect.intersected(image.rect());
    std::int64_t red = 0, green = 0, blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    const std::int64_t count = std::max<std::int64_t>(1, std::int64_t(area.width()) * area.height());
    return QColor(int(red / count), int(green / count), int(blue / count));
}

int colorDistance(const QColor& a, const QColor& b)
{
    // Returns the largest per-channel difference: (10,20,30) against (12,25,30) gives 5.
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

std::size_t MovieProbe::videoFramesSoFar(const QString& path)
{
    // Any exception counts as zero frames, for example from a file still being written or not yet
    // openable.
    try {
        return videoFrameTimes(path).size();
    } catch (const std::exception&) {
        return 0;
    }
}

std::size_t MovieProbe::audioSamplesSoFar(const QString& path)
{
    try {
        return decodeAudio(path).samples.size();
    } catch (const std::exception&) {
        return 0;
    }
}

QStringList MovieProbe::topLevelBoxes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QStringList boxes;
    // Each box starts with a 32-bit big-endian size that includes its 8-byte header, followed by a
    // four-character type. The type is listed before its size is checked.
    for (qsizetype offset = 0; offset + 8 <= data.size();) {
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData() + offset);
        const quint32 size =
            quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        boxes << QString::fromLatin1(data.mid(offset + 4, 4));
        // A size below 8 would never move the offset past the header, so the walk stops there.
        if (size < 8)
            break;
        offset += size;
    }
    return boxes;
}

bool MovieProbe::hasWholeBoxes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    qsizetype offset = 0;
    while (offset + 8 <= data.size()) {
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData() + offset);
        const quint32 size =
            quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        if (size < 8)
            return false;
        offset += size;
    }
    // The file counts as whole only if the last box ends exactly at the file's end. Trailing bytes
    // fewer than 8, or a box claiming more than remains, make this false.
    return offset == data.size();
}

} // namespace tarnvik::testing
