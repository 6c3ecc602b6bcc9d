#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/NewFile.h"

#include <cstdint>
#include <optional>

struct AVIOContext;

namespace tarnvik::platform {

// FFmpeg's I/O over a NewFile, so that the container writers never open a path themselves. Write
// errors keep their system cause (a full disk stays "no space"). The file must outlive this object.
class FileAvioContext {
public:
    explicit FileAvioContext(NewFile& file);
    ~FileAvioContext();
    FileAvioContext(const FileAvioContext&) = delete;
    FileAvioContext& operator=(const FileAvioContext&) = delete;

    AVIOContext* context() const { return m_context; }
    // The first write failure, if any, with its cause.
    const std::optional<MediaError>& writeError() const;

private:
    static int write(void* opaque, std::uint8_t* data, int byteCount);
    static std::int64_t seek(void* opaque, std::int64_t offset, int whence);

    NewFile& m_file;
    AVIOContext* m_context = nullptr;
    std::optional<MediaError> m_writeError;
};

} // namespace tarnvik::platform
