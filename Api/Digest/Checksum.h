#pragma once

#include <QString>

namespace tarnvik::api {

// What the service needs to know of a file before it takes an upload: its size and MD5 digest.
struct Checksum {
    // The number of bytes read from the file.
    qint64 byteSize = 0;
    // The MD5 digest as 32 lowercase hexadecimal digits.
    QString hex;
    // The MD5 digest in standard Base64 with padding (24 characters): the blob request's checksum.
    QString base64;

    friend bool operator==(const Checksum&, const Checksum&) = default;
};

} // namespace tarnvik::api
