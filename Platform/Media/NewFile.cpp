/*
 * Creates recording files that must not already exist, and writes them out through a raw POSIX
 * descriptor. checkCanCreate is a cheap early check of the path, its folder and the free space.
 * create or createBeside then makes the file. write and truncate fill it, and it ends in either
 * syncAndClose (keep) or remove (discard). Every failure is thrown as MediaError built from errno.
 * The object owns one descriptor at a time; a descriptor of -1 means closed, and every close path
 * sets it so.
 */
#include "Platform/Media/NewFile.h"

#include "Platform/Media/MediaError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarnvik::platform {

void NewFile::checkCanCreate(const QString& path)
{
    const QFileInfo file(path);
    // exists() follows links, so a dangling symlink reports false; isSymLink catches that case
    // too.
    if (file.exists() || file.isSymLink())
        throw MediaError(MediaErrorKind::fileExists, QStringLiteral("a file is already at %1").arg(path));
    const QString folder = file.absolutePath();
    if (!file.dir().exists())
        throw MediaError(MediaErrorKind::badPath, QStringLiteral("there is no folder %1").arg(folder));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    // access() checks write permission only; it reserves nothing, so create can still fail later.
    if (::access(nativeFolder.constData(), W_OK) != 0)
        throw MediaError::fromErrno(errno, QStringLiteral("writing in %1").arg(folder));
    struct statvfs status { };
    if (::statvfs(nativeFolder.constData(), &status) != 0)
        throw MediaError::fromErrno(errno, QStringLiteral("reading the free space of %1").arg(folder));
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 4000 blocks ×
    // 4096 bytes = 16384000 bytes, about 15 MB, which is below the 64 MB minimum and throws
    // noSpace.
    const std::uint64_t freeBytes = std::uint64_t(status.f_bavail) * status.f_frsize;
    if (freeBytes < minimumFreeBytes)
        throw MediaError(MediaErrorKind::noSpace,
            QStringLiteral("%1 MB are free in %2; a recording needs %3 MB")
                .arg(freeBytes >> 20)
                .arg(folder)
                .arg(minimumFreeBytes >> 20));
}

NewFile NewFile::create(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    // O_EXCL makes open fail with EEXIST when anything is at the path, even a symlink, so nothing
    // existing is ever written through. O_CLOEXEC keeps the descriptor out of child processes, and
    // the umask still narrows 0644.
    const int descriptor = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        throw MediaError::fromErrno(errno, QStringLiteral("creating %1").arg(path));
    return NewFile(descriptor, path);
}

NewFile NewFile::createBeside(const QString& path)
{
    const QFileInfo info(path);
    // For "/rec/take.mkv" the pattern is "/rec/.take.mkv.XXXXXX". mkostemp overwrites the six X
    // characters in place, so afterwards the array holds the real name.
    QByteArray pattern =
        QFile::encodeName(info.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        throw MediaError::fromErrno(errno, QStringLiteral("creating a file beside %1").arg(path));
    ::fchmod(descriptor, 0644);
    return NewFile(descriptor, QFile::decodeName(pattern));
}

NewFile::NewFile(int descriptor, QString path) : m_descriptor(descriptor), m_path(std::move(path))
{
}

NewFile::NewFile(NewFile&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_path(std::move(other.m_path))
{
}

NewFile& NewFile::operator=(NewFile&& other) noexcept
{
    if (this != &other) {
        // Any descriptor this object held is closed first, or it would leak.
        closeQuietly();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

NewFile::~NewFile()
{
    closeQuietly();
}

void NewFile::write(const void* data, std::size_t byteCount)
{
    const auto* bytes = static_cast<const char*>(data);
    while (byteCount > 0) {
        const ssize_t written = ::write(m_descriptor, bytes, byteCount);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw MediaError::fromErrno(errno, QStringLiteral("writing %1").arg(m_path));
        }
        bytes += written;
        // A short write advances past the part written and loops on the rest.
        byteCount -= std::size_t(written);
    }
}

void NewFile::truncate(std::uint64_t byteCount)
{
    // Seeking to the new end makes the next write land there rather than at the old offset, which
    // would leave a hole.
    if (::ftruncate(m_descriptor, off_t(byteCount)) != 0
        || ::lseek(m_descriptor, off_t(byteCount), SEEK_SET) < 0)
        throw MediaError::fromErrno(errno, QStringLiteral("cutting %1 short").arg(m_path));
}

void NewFile::syncAndClose()
{
    if (m_descriptor < 0)
        return;
    const int synced = ::fsync(m_descriptor);
    // errno is saved because close may overwrite it.
    const int syncError = errno;
    // The descriptor is marked closed before any throw, so the destructor never closes it twice.
    const int closed = ::close(std::exchange(m_descriptor, -1));
    if (synced != 0)
        throw MediaError::fromErrno(syncError, QStringLiteral("flushing %1").arg(m_path));
    if (closed != 0)
        throw MediaError::fromErrno(errno, QStringLiteral("closing %1").arg(m_path));
}

void NewFile::remove() noexcept
{
    closeQuietly();
    // The path survives closing, so the file can still be unlinked; unlink's result is ignored.
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

void NewFile::closeQuietly() noexcept
{
    // Errors from close are ignored here, unlike in syncAndClose.
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
}

} // namespace tarnvik::platform
