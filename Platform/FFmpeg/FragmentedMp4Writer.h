#pragma once

#include "Platform/FFmpeg/FFmpegHandles.h"
#include "Platform/FFmpeg/FileAvioContext.h"
#include "Platform/Media/NewFile.h"
#include "Platform/Media/SampleBuffer.h"

#include <memory>

namespace tarnvik::platform {

// Writes encoded packets into an MP4 made of fragments of a quarter second at most (and one at every
// key frame), every one flushed to the file as soon as it is complete: a program that dies while
// recording leaves a file that plays up to the last whole fragment, less than a second short of what
// was captured. A writer destroyed after a write failed (a full disk) cuts the fragment it could not
// write whole, so that the file ends with a whole one. A file that holds no picture that plays (the
// disk filled before the first fragment with one was whole) is nothing to keep: a writer that ends
// without its finish, or whose header could not be written, removes it. Used by one thread at a time
// (the movie writer's).
class FragmentedMp4Writer {
public:
    // Writes the file's header for one video track and, when given, one audio track. Throws MediaError,
    // having removed the file.
    FragmentedMp4Writer(NewFile file, const AVCodecContext& video, const AVCodecContext* audio);
    ~FragmentedMp4Writer();

    const QString& path() const { return m_file.path(); }

    // Throws MediaError (noSpace when the disk is full).
    void write(MediaType track, AVPacket* packet);
    // Writes what is buffered and the file's end, then flushes it to the disk and closes it.
    void finish();

private:
    void writeHeader(const AVCodecContext& video, const AVCodecContext* audio); // throws MediaError
    void throwIfFailed(int status, const QString& operation) const;

    NewFile m_file;
    std::unique_ptr<FileAvioContext> m_io;
    ffmpeg::OutputFormatContext m_format;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    std::int64_t m_headerBytes = 0;
    std::int64_t m_wholeBytes = 0; // the file up to its last whole fragment (or its header)
    bool m_trailerTried = false;
    bool m_finished = false; // the file is whole, with its end
};

} // namespace tarnvik::platform
