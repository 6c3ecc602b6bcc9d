#pragma once

#include <QUrl>

namespace tarnvik::app {

class ScreenRecorderEngineError;

// Hears how a recording went. An output reports to its engine on whatever thread it finishes on; an
// engine reports to its own delegate (the screen recorder model, the canvas window) on the main
// thread, each call at most once per recording, and either a finish or a failure, never both.
class RecordingDelegate {
public:
    virtual ~RecordingDelegate() = default;

    // The recording has started (sent by engines only).
    virtual void recordingDidStart() = 0;
    // The recording is over and its file is complete at `url`.
    virtual void recordingDidFinish(const QUrl& url) = 0;
    // The recording could not be set up, ended without a file, its capture stopped mid-recording (kind
    // captureFailed: the error's keptFile() holds what was recorded until then, finished and playable),
    // or its file could not be written on (kind writeFailed: keptFile() plays up to the failure). What
    // was written stays on disk when it plays; a file without a whole frame is removed, keptFile() is
    // absent and the message says that nothing could be recorded. The error's message says why, for the
    // user. An output reports a write failure as it happens, before its stop; its engine then ends the
    // recording.
    virtual void recordingDidFail(const ScreenRecorderEngineError& error) = 0;
};

} // namespace tarnvik::app
