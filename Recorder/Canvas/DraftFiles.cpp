/*
 * Reads and writes draft files with POSIX calls, each through a Descriptor that closes on every
 * exit. Reading opens without following links, checks the opened file's type and size, then reads
 * until full or until the file ends early. Writing fills a hidden temporary beside the target,
 * syncs and closes it, then renames it into place, removing the temporary on any failure after it
 * exists. Every failure throws CanvasError with the path and the system's reason.
 */
#include "Recorder/Canvas/DraftFiles.h"

#include "Recorder/Canvas/CanvasError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarnvik::recorder {

namespace {

QString systemReason(int error)
{
    // O_NOFOLLOW makes opening a symbolic link fail with ELOOP, whose stock text would not say so.
    if (error == ELOOP)
        return QStringLiteral("it is a symbolic link");
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failToRead(const QString& path, const QString& reason)
{
    throw CanvasError(CanvasErrorKind::draftNotRead, QStringLiteral("Cannot read %1: %2").arg(path, reason));
}

[[noreturn]] void failToWrite(const QString& path, const QString& reason)
{
    throw CanvasError(
        CanvasErrorKind::draftNotWritten, QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

// Closes the descriptor when the scope ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) { }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    // Closes now, reporting the error a delayed write may only show here.
    int close() { return ::close(std::exchange(m_descriptor, -1)); }

private:
    int m_descriptor;
};

} // namespace

QByteArray readDraftFile(const QString& path, qint64 maximumBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a pipe returns at once (and is then refused as no regular file).
    const Descriptor file(
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        failToRead(path, systemReason(errno));
    struct stat status { };
    // fstat on the open descriptor checks the very file that was opened, not whatever the path
    // names by now.
    if (::fstat(file.get(), &status) != 0)
        failToRead(path, systemReason(errno));
    if (!S_ISREG(status.st_mode))
        failToRead(path, QStringLiteral("it is not a regular file"));
    // Checked before allocating, so a huge file costs no memory.
    if (status.st_size > maximumBytes)
        failToRead(path,
            QStringLiteral("it holds %1 bytes, more than the %2 a draft file may hold")
                .arg(status.st_size)
                .arg(maximumBytes));
    QByteArray bytes;
    bytes.resize(qsizetype(status.st_size));
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failToRead(path, systemReason(errno));
        if (count == 0) // the file shrank while it was read
            break;
        filled += count;
    }
    // Drops the unread tail when the file shrank; a file that grew is read only up to its size at
    // fstat.
    bytes.truncate(filled);
    return bytes;
}

void writeDraftFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // For "/d/draft.json" this is "/d/.draft.json.XXXXXX": same folder, so the rename stays on one
    // file system.
    QByteArray temporaryName =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    Descriptor file(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (file.get() < 0)
        failToWrite(path, systemReason(errno));
    // errno is taken as the argument before unlink runs, so unlink cannot overwrite the reason.
    const auto fail = [&](int error) {
        ::unlink(temporaryName.constData());
        failToWrite(path, systemReason(error));
    };
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count =
            ::write(file.get(), bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(errno);
        written += count;
    }
    // mkostemp made it readable by the user alone, as the draft is nobody else's.
    if (::fsync(file.get()) != 0 || file.close() != 0)
        fail(errno);
    if (::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        fail(errno);
}

} // namespace tarnvik::recorder
