#include "Api/Digest/ChecksumGenerator.h"

#include "Api/Digest/ChecksumError.h"
#include "Api/Digest/Hash.h"
#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <variant>

namespace tarnvik::api {

namespace {

// Large reads keep the digest, not the system calls, the bottleneck; the result is the same for any size.
constexpr qint64 checksumReadSize = 1 << 20;

} // namespace

ChecksumGenerator::ChecksumGenerator(QUrl fileUrl)
    : m_fileUrl(std::move(fileUrl)),
      m_queue(std::make_unique<util::SerialQueue>(QStringLiteral("com.tarnvik.desktop.checksum")))
{
}

ChecksumGenerator::~ChecksumGenerator() = default;

QCoro::Task<Checksum> ChecksumGenerator::compute()
{
    std::variant<Checksum, std::exception_ptr> outcome;
    co_await util::resumeOn(*m_queue);
    try {
        outcome = checksumOfFile(m_fileUrl);
    } catch (...) {
        outcome = std::current_exception();
    }
    co_await util::resumeOnMain();
    if (auto* error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    co_return std::get<Checksum>(std::move(outcome));
}

Checksum ChecksumGenerator::checksumOfFile(const QUrl& fileUrl)
{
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
    return {byteSize, Hash::hexString(result), Hash::base64String(result)};
}

} // namespace tarnvik::api
