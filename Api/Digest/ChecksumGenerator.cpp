/*
 * Computes a file's byte count and MD5 digest by reading it in 1 MiB pieces, either on the calling
 * thread through checksumOfFile or, through compute, as work sent to the generator's own queue.
 * The digest's bytes are printed twice, as hex and as padded Base64, to fill one Checksum.
 */
#include "Api/Digest/ChecksumGenerator.h"

#include "Api/Digest/ChecksumError.h"
#include "Api/Digest/Hash.h"
#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace tarnvik::api {

namespace {

// Large reads keep the digest, not the system calls, the bottleneck; the result is the same for any size.
constexpr qint64 checksumReadSize = 1 << 20;

} // namespace

// Each generator makes its own queue, so computations of different generators never wait on one
// another's queue.
ChecksumGenerator::ChecksumGenerator(QUrl fileUrl)
    : m_fileUrl(std::move(fileUrl)),
      m_queue(std::make_unique<util::SerialQueue>(QStringLiteral("com.tarnvik.desktop.checksum")))
{
}

ChecksumGenerator::~ChecksumGenerator() = default;

QCoro::Task<Checksum> ChecksumGenerator::compute()
{
    // The work holds its own copy of the file's address: the generator may go while it reads.
    auto work = [fileUrl = m_fileUrl] { return checksumOfFile(fileUrl); };
    co_return co_await util::runOnQueue(*m_queue, std::move(work));
}

Checksum ChecksumGenerator::checksumOfFile(const QUrl& fileUrl)
{
    // The name comes from the URL's path before the local-file check, so even the error for a
    // remote URL names its file.
    const QString name = QFileInfo(fileUrl.path()).fileName();
    if (!fileUrl.isLocalFile())
        throw ChecksumError(ChecksumErrorKind::invalidStream,
            QStringLiteral("Couldn't read \u201c%1\u201d: it is not a file on this computer.").arg(name));
    QFile file(fileUrl.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        throw ChecksumError(ChecksumErrorKind::invalidStream,
            QStringLiteral("Couldn't open \u201c%1\u201d: %2").arg(name, file.errorString()));

    QCryptographicHash digest(QCryptographicHash::Md5);
    QByteArray buffer(checksumReadSize, Qt::Uninitialized);
    qint64 byteSize = 0;
    while (true) {
        // read answers -1 on failure, 0 at the end and otherwise a count that may be less than
        // asked; only those first bytes are digested, as the rest of the buffer holds an earlier
        // read's or uninitialised bytes.
        const qint64 count = file.read(buffer.data(), buffer.size());
        if (count < 0)
            throw ChecksumError(ChecksumErrorKind::streamRead,
                QStringLiteral("Couldn't read \u201c%1\u201d: %2").arg(name, file.errorString()));
        if (count == 0)
            break;
        digest.addData(QByteArrayView(buffer.constData(), count));
        byteSize += count;
    }
    const QByteArray result = digest.result();
    // The one 16-byte digest gives both 32 hex digits and 24 Base64 characters.
    return {byteSize, Hash::hexString(result), Hash::base64String(result)};
}

} // namespace tarnvik::api
