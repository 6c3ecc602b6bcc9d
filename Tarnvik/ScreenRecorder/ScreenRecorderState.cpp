/*
 * Names each recorder state for logs and comparisons in tests; only finished carries its file, as
 * its URL string.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderState.h"

namespace tarnvik::app {

QString ScreenRecorderState::description() const
{
    switch (kind) {
    case Kind::idle:
        return QStringLiteral("idle");
    case Kind::recording:
        return QStringLiteral("recording");
    case Kind::recordingCanceled:
        return QStringLiteral("recordingCanceled");
    case Kind::finishingRecording:
        return QStringLiteral("finishingRecording");
    case Kind::finished:
        return QStringLiteral("finished(%1)").arg(url.toString());
    }
    // Reached only by a Kind value outside the enum, for example one cast from an integer.
    return QStringLiteral("unknown");
}

} // namespace tarnvik::app
