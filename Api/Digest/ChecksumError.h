#pragma once

#include "Util/Error.h"

namespace tarnvik::api {

enum class ChecksumErrorKind {
    // The file could not be opened for reading.
    invalidStream = 1,
    // A read failed part of the way through.
    streamRead,
};

// Why the checksum of a file could not be computed; the message names the file and the reason.
class ChecksumError : public util::KindedError<ChecksumErrorKind> {
public:
    using KindedError::KindedError;
};

} // namespace tarnvik::api
