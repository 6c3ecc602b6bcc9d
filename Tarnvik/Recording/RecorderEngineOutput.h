#pragma once

#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <memory>
#include <mutex>

namespace tarnvik::platform {
class CaptureSession;
}

namespace tarnvik::app {

// The object that turns a capture session's samples into the recording's file, one per recording.
// The engine drives it in a fixed order: made with the configuration (it may prepare its writer at
// once, but touches no session), delegate set, configure() on the session queue before the session's
// configuration is committed, startRecording() on the main thread 0.25 s after the session runs,
// stopRecording() on the session queue right after the session stopped. When the file is finished (or
// turned out not to be possible) the output tells its delegate, on whatever thread that happens: a
// finish with the file's URL, or a failure, never both.
//
// Threads: the engine never runs two of these calls at once, and orders them through its own guard
// (configure() before the session runs; startRecording() never after stopRecording()), so what
// configure() sets may be read by the later calls without a guard of the output's own. Samples arrive
// on the output's queue only while the session runs; state they share with startRecording() and
// stopRecording() needs the output's own guard.
class RecorderEngineOutput {
public:
    virtual ~RecorderEngineOutput() = default;

    // Held weakly. Any thread.
    std::weak_ptr<RecordingDelegate> delegate() const;
    void setDelegate(std::weak_ptr<RecordingDelegate> delegate);

    // Adds the output's own inputs and outputs to the session; throws when it cannot.
    virtual void configure(platform::CaptureSession& session) = 0;
    virtual void startRecording() = 0;
    virtual void stopRecording() = 0;

private:
    mutable std::mutex
        m_delegateMutex; // guards m_delegate: set on the main thread, read where the output finishes
    std::weak_ptr<RecordingDelegate> m_delegate;
};

} // namespace tarnvik::app
