/*
 * Connects FFmpeg's output I/O to a NewFile. write and seek are the context's callbacks, with this
 * object as their opaque pointer, and the first write failure is kept for the caller to throw.
 */
#include "Platform/FFmpeg/FileAvioContext.h"

#include "Platform/Media/MediaError.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnvik::platform {

namespace {
constexpr int bufferSize = 64 * 1024;
}

FileAvioContext::FileAvioContext(NewFile& file) : m_file(file)
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(bufferSize));
    if (!buffer)
        throw MediaError(MediaErrorKind::encodeError, QStringLiteral("out of memory for the file buffer"));
    m_context = avio_alloc_context(
        buffer, bufferSize, 1, this, nullptr, &FileAvioContext::write, &FileAvioContext::seek);
    if (!m_context) {
        // avio_alloc_context failed, so the buffer is still this code's to free.
        av_free(buffer);
        throw MediaError(
            MediaErrorKind::encodeError, QStringLiteral("out of memory for the file's I/O context"));
    }
}

FileAvioContext::~FileAvioContext()
{
    if (m_context) {
        // The context does not free its buffer, and FFmpeg may have replaced it, so the context's
        // current pointer is what gets freed.
        av_freep(&m_context->buffer);
        avio_context_free(&m_context);
    }
}

const std::optional<MediaError>& FileAvioContext::writeError() const
{
    return m_writeError;
}

int FileAvioContext::write(void* opaque, std::uint8_t* data, int byteCount)
{
    auto* self = static_cast<FileAvioContext*>(opaque);
    try {
        self->m_file.write(data, std::size_t(byteCount));
        return byteCount;
    } catch (const MediaError& error) {
        // Exceptions cannot pass through FFmpeg's C code, so the error is stored here, and only
        // the first one is kept.
        if (!self->m_writeError)
            self->m_writeError = error;
        return error.kind() == MediaErrorKind::noSpace ? AVERROR(ENOSPC) : AVERROR(EIO);
    }
}

std::int64_t FileAvioContext::seek(void* opaque, std::int64_t offset, int whence)
{
    auto* self = static_cast<FileAvioContext*>(opaque);
    const int descriptor = self->m_file.descriptor();
    // AVSEEK_SIZE asks for the file's size instead of a move.
    if (whence & AVSEEK_SIZE) {
        struct stat status { };
        return ::fstat(descriptor, &status) == 0 ? std::int64_t(status.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is only a flag for FFmpeg, and the remaining bits are SEEK_SET, SEEK_CUR or
    // SEEK_END, which lseek takes as they are.
    const off_t position = ::lseek(descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : std::int64_t(position);
}

} // namespace tarnvik::platform
