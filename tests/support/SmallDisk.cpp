#include "tests/support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarnvik::testing {

bool SmallDisk::canMount()
{
    // Root alone is not enough in a container without the right to mount: try once.
    static const bool allowed = [] {
        QTemporaryDir folder;
        const QByteArray path = QFile::encodeName(folder.path());
        if (!folder.isValid() || ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=4k") != 0)
            return false;
        ::umount2(path.constData(), MNT_DETACH);
        return true;
    }();
    return allowed;
}

SmallDisk::SmallDisk(std::uint64_t bytes, const QString& folder) : m_path(folder)
{
    if (m_path.isEmpty()) {
        if (!m_freshFolder.emplace().isValid()) {
            m_problem = QStringLiteral("no folder to mount on: ") + m_freshFolder->errorString();
            return;
        }
        m_path = m_freshFolder->path();
    }
    const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(qulonglong(bytes));
    if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_problem =
            QStringLiteral("mounting a tmpfs on %1: %2").arg(path(), QString::fromUtf8(std::strerror(errno)));
        return;
    }
    m_isMounted = true;
}

SmallDisk::~SmallDisk()
{
    // Detached, should something of the test still hold a file open on it; the folder then goes.
    if (m_isMounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

std::uint64_t SmallDisk::freeBytes() const
{
    struct statvfs status { };
    if (::statvfs(QFile::encodeName(path()).constData(), &status) != 0)
        return 0;
    return std::uint64_t(status.f_bavail) * status.f_frsize;
}

bool SmallDisk::makeReadOnly()
{
    return m_isMounted
        && ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
        == 0;
}

bool SmallDisk::fill(const QString& name, std::uint64_t bytesLeft)
{
    if (freeBytes() <= bytesLeft)
        return true;
    const int descriptor =
        ::open(QFile::encodeName(filePath(name)).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    // Another writer on the disk may take room between the look at what is free and the allocation, which
    // then finds too little: look again and take what is free then, a bounded number of times (a disk
    // that refuses the last pages it reports free is as full as it gets).
    int status = 0;
    off_t taken = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t available = freeBytes();
        if (available <= bytesLeft)
            break;
        const off_t wanted = off_t(available - bytesLeft);
        status = ::posix_fallocate(descriptor, taken, wanted);
        if (status == 0)
            taken += wanted;
        else if (status != ENOSPC)
            break;
    }
    ::close(descriptor);
    return status == 0 || status == ENOSPC;
}

} // namespace tarnvik::testing
