#pragma once

#include <QString>

#include <cstdint>

namespace tarnvik::platform {

// A file that did not exist before this object made it (O_CREAT | O_EXCL): whatever a writer does, it
// never replaces someone's file. Owns the descriptor; moving hands it on.
class NewFile {
public:
    // Starting on a nearly full disk would only end in a broken recording.
    static constexpr std::uint64_t minimumFreeBytes = 64ull << 20;

    // Whether a recording can begin at `path`, checked before anything is captured. Throws MediaError:
    // fileExists when something is at the path (a link too), badPath when its folder is missing,
    // readOnly when the folder cannot be written, noSpace when less than minimumFreeBytes are free.
    static void checkCanCreate(const QString& path);
    // Throws MediaError: fileExists when the path is taken, badPath when the folder is missing or
    // cannot be written.
    static NewFile create(const QString& path);
    // A hidden file beside `path` with a unique name, for a rewrite that replaces `path` when done.
    static NewFile createBeside(const QString& path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&& other) noexcept;
    ~NewFile();

    int descriptor() const { return m_descriptor; }
    const QString& path() const { return m_path; }

    // Writes everything or throws MediaError (noSpace, ioError); EINTR and short writes are retried.
    void write(const void* data, std::size_t byteCount);
    // Cuts the file to `byteCount` bytes and goes on writing there; throws MediaError.
    void truncate(std::uint64_t byteCount);
    // Flushes to the disk and closes; throws MediaError.
    void syncAndClose();
    // Closes the file and removes it: for a writer that leaves nothing worth keeping. A file that cannot
    // be removed stays.
    void remove() noexcept;

private:
    NewFile(int descriptor, QString path);
    void closeQuietly() noexcept;

    int m_descriptor = -1;
    QString m_path;
};

} // namespace tarnvik::platform
