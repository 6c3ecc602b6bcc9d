/*
 * Sorts a file by what FFmpeg's demuxers find in it, and tells whether a written movie holds any
 * picture that plays. ofFile first opens the file with Qt, so that a file that cannot be read or
 * is empty gets its own answer. It then opens the file with FFmpeg and settles GIFs and
 * single-picture demuxers by the demuxer's name alone. Only after that does it read stream info,
 * looking for a video stream that is not an attached cover picture. holdsPicture reads packets in
 * the file's order until the first non-empty packet of such a stream, and answers true when
 * allocation or a read fails.
 */
#include "Platform/FFmpeg/MediaFileProbe.h"

#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/Media/MediaError.h"

#include <QFile>

namespace tarnvik::platform {

namespace {

// Pictures come through demuxers of their own ("png_pipe", "jpeg_pipe", "image2"): one frame, no movie.
bool isPictureContainer(const QString& name)
{
    // Picture demuxers are recognised by name only, so no stream info is read for them.
    return name.endsWith(QLatin1StringView("_pipe")) || name == u"image2";
}

QString pictureName(const QString& container)
{
    // Takes the text before the first underscore and upper-cases it, so "png_pipe" gives "PNG
    // picture"; "image2" gives "IMAGE2", which is worded as plain "picture".
    const QString format = container.section(u'_', 0, 0).toUpper();
    return format == u"IMAGE2" ? QStringLiteral("picture") : format + QStringLiteral(" picture");
}

bool isMovingPicture(const AVStream& stream)
{
    // A cover picture in a sound file is a video stream flagged as attached; it does not make the
    // file a movie.
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO
        && !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
}

} // namespace

MediaFileProbe MediaFileProbe::ofFile(const QString& path)
{
    // Unreadable files are told apart from files of another kind, which FFmpeg reports alike.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MediaError(
            MediaErrorKind::ioError, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
    // An empty file gets its own reason here instead of the unknown-format one below.
    if (file.size() == 0)
        return {Kind::other, {}, QStringLiteral("it is empty")};
    file.close();

    AVFormatContext* opened = nullptr;
    const int status = avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (status < 0)
        return {Kind::other, {}, QStringLiteral("its contents are in no movie format Tarnvik knows")};
    const ffmpeg::InputFormatContext input(opened);
    const QString container = QString::fromUtf8(input->iformat->name);
    if (container == u"gif")
        return {Kind::gif, container, {}};
    if (isPictureContainer(container))
        return {Kind::other, container, QStringLiteral("it is a ") + pictureName(container)};
    // Stream info is read only for containers that may hold a movie, after the picture cases have
    // returned.
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return {Kind::other, container, QStringLiteral("its contents cannot be read as a movie")};
    bool hasSound = false;
    // The first moving-picture stream settles it. Audio seen on the way only matters when no such
    // stream follows, and then it picks the sound-only reason.
    for (unsigned int index = 0; index < input->nb_streams; ++index) {
        const AVStream& stream = *input->streams[index];
        if (isMovingPicture(stream))
            return {Kind::movie, container, {}};
        hasSound = hasSound || stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
    }
    return {Kind::other, container,
        hasSound ? QStringLiteral("it holds sound only, no picture") : QStringLiteral("it holds no picture")};
}

bool MediaFileProbe::holdsPicture(const QString& path)
{
    AVFormatContext* opened = avformat_alloc_context();
    // A failed allocation answers true, so FragmentedMp4Writer's destructor, which removes a file
    // without a picture, keeps this one.
    if (!opened)
        return true;
    // Packets in the file's order, fragment by fragment, without first indexing every fragment.
    opened->flags |= AVFMT_FLAG_IGNIDX;
    // When avformat_open_input fails it frees the context itself, so the handle is only wrapped
    // after it succeeds.
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    const ffmpeg::InputFormatContext input(opened);
    const ffmpeg::Packet packet(av_packet_alloc());
    if (!packet)
        return true;
    while (true) {
        const int status = av_read_frame(input.get(), packet.get());
        // Reaching the end with no picture packet is the only case that answers false after the
        // file opened.
        if (status == AVERROR_EOF)
            return false;
        if (status < 0)
            return true;
        // A zero-size packet carries no picture and does not count. The packet is unreferenced
        // before the next read reuses it.
        const bool isPicture = isMovingPicture(*input->streams[packet->stream_index]) && packet->size > 0;
        av_packet_unref(packet.get());
        if (isPicture)
            return true;
    }
}

} // namespace tarnvik::platform
