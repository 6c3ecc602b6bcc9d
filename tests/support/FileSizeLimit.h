#pragma once

#include <cstdint>
#include <sys/resource.h>

namespace tarnvik::testing {

// Lowers this process's file-size limit (RLIMIT_FSIZE) for the object's life, with SIGXFSZ ignored as
// the program ignores it: a write past the limit then fails with EFBIG, on any machine and without
// privileges. Every file the process writes meanwhile is held to it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_isSet; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_isSet = false;
};

} // namespace tarnvik::testing
