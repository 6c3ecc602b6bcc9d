#pragma once

#include "Platform/FFmpeg/AssetWriterStatus.h"
#include "Platform/FFmpeg/MovieWriterInput.h"
#include "Platform/Media/MediaError.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::platform {

// Writes an MPEG-4 movie with one H.264 track and, optionally, one AAC track, from samples appended
// through its inputs. A frame is converted to the encoder's colours as it is appended, which frees the
// capture's frame at once; encoding and writing run on the writer's own thread behind a bounded queue,
// never on the thread that appends. While recording, the file is a fragmented MP4 that survives a crash;
// finishing rewrites it as a regular MP4 with its index in front (if that fails, the fragmented file
// stays and rewriteError() says why).
//
// The file must not exist: it is made when writing starts and is never replaced. Time 0 of the movie
// is the session's start time; samples are placed by their presentation times.
//
// Status moves from unknown to writing (startWriting) and then to completed (finishWriting), failed
// (any error, with error() telling why: a full disk is noSpace, a file past the system's size limit
// fileTooLarge) or cancelled. A writer that failed takes no more samples and drops those waiting; its
// file plays up to the last fragment written whole, and is removed when no picture was written whole
// (once the status says failed, the file is as it stays). Any thread may call any function.
class MovieWriter {
public:
    // Throws MediaError when no movie can be written at the path (NewFile::checkCanCreate()): something
    // is there already, its folder is missing or read-only, or its disk is nearly full.
    explicit MovieWriter(QString path);
    // A writer still writing is cancelled; what it wrote stays a playable fragmented file (none when it
    // holds no picture).
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    const QString& outputPath() const { return m_path; }

    // Inputs are added before writing starts, one per media type; an input belongs to one writer.
    bool canAdd(const MovieWriterInput& input) const;
    // Throws MediaError when canAdd() is false.
    void add(const std::shared_ptr<MovieWriterInput>& input);

    // Makes the file, opens the encoders and writes the file's header. False when that fails; the
    // status is then failed and error() tells why. Needs a video input.
    bool startWriting();
    // The presentation time (MediaClock, µs) that becomes the movie's time 0; earlier samples are cut.
    void startSession(std::int64_t sourceTimeUs);

    AssetWriterStatus status() const;
    std::optional<MediaError> error() const;
    std::optional<MediaError> rewriteError() const;

    // Writes what the inputs took, finishes the file and calls `completion` on the writer's thread,
    // whatever the outcome (the status says it). Only while writing; otherwise `completion` runs at once.
    void finishWriting(std::function<void()> completion);
    // Stops writing at once: queued samples are dropped, the status becomes cancelled.
    void cancelWriting();

private:
    QString m_path;
    std::shared_ptr<MovieWriterCore> m_core;
};

} // namespace tarnvik::platform
