/*
 * Maps each capture-session error kind to a readable message, and builds an error from just its
 * kind, with the message derived from that kind.
 */
#include "Recorder/Devices/CaptureSessionError.h"

namespace tarnvik::recorder {

QString errorDescription(CaptureSessionErrorKind kind)
{
    switch (kind) {
    case CaptureSessionErrorKind::failedToAddVideoInput:
        return QStringLiteral("Unable to add video input");
    case CaptureSessionErrorKind::failedToAddAudioInput:
        return QStringLiteral("Unable to add audio input");
    case CaptureSessionErrorKind::failedToStartWriting:
        return QStringLiteral("Unable to start writing output");
    case CaptureSessionErrorKind::failedToCreateWriter:
        return QStringLiteral("Unable to create output writer");
    case CaptureSessionErrorKind::unknownSampleType:
        return QStringLiteral("Received an unknnown sample type");
    case CaptureSessionErrorKind::fileNotFound:
        return QStringLiteral("The screen recording file could not be found");
    case CaptureSessionErrorKind::findingAudioDevice:
    case CaptureSessionErrorKind::findingVideoDevice:
    case CaptureSessionErrorKind::failedToAddVideoOutput:
    case CaptureSessionErrorKind::failedToAddAudioOutput:
    case CaptureSessionErrorKind::invalidState:
        // These five kinds, and any value outside the enumeration, fall through to the shared
        // invalid-state message.
        break;
    }
    return QStringLiteral("The operation could not be completed due to an invalid state");
}

// The message is computed from the kind at construction, so two errors of one kind always carry
// the same text, which is consistent with equality comparing kinds only.
CaptureSessionError::CaptureSessionError(Kind kind) : KindedError(kind, errorDescription(kind), std::nullopt)
{
}

} // namespace tarnvik::recorder
