#pragma once

#include "Util/Error.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>

namespace tarnvik::recorder {

// The ways the canvas's view recorder can fail to set up its capture and writer or to finish its file.
enum class CaptureSessionErrorKind {
    findingAudioDevice = 1,
    findingVideoDevice,
    failedToAddVideoInput,
    failedToAddAudioInput,
    failedToAddVideoOutput,
    failedToAddAudioOutput,
    failedToStartWriting,
    failedToCreateWriter,
    unknownSampleType,
    fileNotFound,
    invalidState,
};

// The readable message of each kind (`errorDescription`); five kinds share the invalid-state message.
QString errorDescription(CaptureSessionErrorKind kind);

// Two errors are equal when they are of one kind; the hash is the kind's.
class CaptureSessionError : public util::KindedError<CaptureSessionErrorKind> {
public:
    explicit CaptureSessionError(Kind kind);

    bool operator==(const CaptureSessionError& other) const { return kind() == other.kind(); }
};

inline std::size_t qHash(const CaptureSessionError& error, std::size_t seed = 0)
{
    return ::qHash(int(error.kind()), seed);
}

} // namespace tarnvik::recorder
