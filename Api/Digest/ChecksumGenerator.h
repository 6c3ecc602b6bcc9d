#pragma once

#include "Api/Digest/Checksum.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::api {

// The checksum of one file, read as a stream so that memory stays flat for recordings of any size.
// compute() reads on a worker thread of the generator's own, one computation at a time, and resumes
// its caller on the main thread; it is called from the main thread and awaited while the generator
// lives.
class ChecksumGenerator {
public:
    explicit ChecksumGenerator(QUrl fileUrl);
    ~ChecksumGenerator();

    const QUrl& fileUrl() const { return m_fileUrl; }

    // Reads the file from its first byte to its end. Throws ChecksumError.
    QCoro::Task<Checksum> compute();

    // The same computation on the calling thread, which it blocks for the whole read.
    static Checksum checksumOfFile(const QUrl& fileUrl);

private:
    QUrl m_fileUrl;
    std::unique_ptr<util::SerialQueue> m_queue;
};

} // namespace tarnvik::api
