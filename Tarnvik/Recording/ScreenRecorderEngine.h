#pragma once

#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/RecorderEngineOutput.h"
#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"
#include "Util/Guarded.h"

#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::platform {
class CaptureSession;
class MediaError;
class ScreenInput;
} // namespace tarnvik::platform

namespace tarnvik::app {

class ScreenRecorderEngineError;

// Runs one recording: builds a capture session with a screen input for the configuration's display and
// region and the output its mode calls for (a movie or a GIF), starts the output 0.25 s after the
// session runs, stops it, and tells its delegate on the main thread that the recording started and
// then that it finished with a file or failed. One engine per recording, made with std::make_shared.
//
// Use: make it, set the delegate, startRecording(), later stopRecording(); both return at once. The
// delegate hears recordingDidStart() once the output runs (recordingStartTime() is set by then), and
// then exactly one of recordingDidFinish(url) and recordingDidFail(error). A set-up that fails, an
// input that stops capturing mid-recording (its display or sound server went away: captureFailed, with
// the finished part of the file in the error's keptFile()) and an output that could not write its file
// (writeFailed as it happens, with what was written in keptFile()) all end in recordingDidFail(), and
// the capture stops then; a failure is never reported as a finished recording.
//
// Lifetime: after stopRecording() the engine keeps itself alive until its delegate has heard how the
// recording ended, so the caller may let go of it at once. An engine released without stopRecording()
// still stops its session and finishes its output, whose file stays; its delegate hears nothing more,
// and the release waits for the session queue to stop them (with system audio, for the sound server):
// stop an engine before letting go of it.
//
// Threads: the public functions and the delegate belong to the main thread. The capture session is
// built, stopped and released on the engine's serial session queue ("…screen-recorder.session"). The
// output is made there too; the main thread starts it and the session queue stops it, both under the
// m_session guard, so an output is never started after its stop. Outputs report on whatever thread
// they finish on; every report reaches the delegate on the main thread. Lock order: m_session, then
// the output's own guard.
class ScreenRecorderEngine final : public RecordingDelegate,
                                   public std::enable_shared_from_this<ScreenRecorderEngine> {
public:
    static constexpr std::chrono::milliseconds outputStartDelay {250};

    explicit ScreenRecorderEngine(ScreenRecorderConfiguration configuration,
        std::shared_ptr<CaptureDevices> devices = CaptureDevices::system());
    ~ScreenRecorderEngine() override;

    // Held weakly; set before startRecording().
    std::weak_ptr<RecordingDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<RecordingDelegate> delegate) { m_delegate = std::move(delegate); }
    const ScreenRecorderConfiguration& configuration() const { return m_configuration; }
    // MediaClock seconds at which the output started: the time elapsed is MediaClock::nowSeconds()
    // minus this. Absent until the start is reported.
    std::optional<double> recordingStartTime() const { return m_recordingStartTime; }

    // Once each; a second call does nothing.
    void startRecording();
    void stopRecording();

    // The output's reports; any thread.
    void recordingDidStart() override;
    void recordingDidFinish(const QUrl& url) override;
    void recordingDidFail(const ScreenRecorderEngineError& error) override;

    // The output object the configuration's mode calls for.
    static std::shared_ptr<RecorderEngineOutput> makeOutput(
        const ScreenRecorderConfiguration& configuration, const std::shared_ptr<CaptureDevices>& devices);

private:
    // What the session queue, the main thread's delayed start and the output's reports share.
    struct Session {
        std::shared_ptr<platform::CaptureSession> captureSession; // once it runs
        std::shared_ptr<RecorderEngineOutput> output; // once the session runs with it
        bool isStopped = false; // the output was told to stop, or there will never be one: no start
        std::optional<QString> captureFailure; // why an input stopped capturing before the stop
    };

    void setUpSession(); // session queue; throws
    std::shared_ptr<platform::ScreenInput> makeScreenInput(); // session queue
    // Session queue: stops the session and the output once; false when they were stopped already.
    bool stopSession(std::optional<QString> captureFailure);
    void captureDidFail(const platform::MediaError& error); // session queue
    void startOutput(); // main thread
    void report(std::function<void(RecordingDelegate&)> call); // to the delegate on the main thread, once

    const ScreenRecorderConfiguration m_configuration;
    const std::shared_ptr<CaptureDevices> m_devices;
    // Main thread only.
    std::weak_ptr<RecordingDelegate> m_delegate;
    std::optional<double> m_recordingStartTime;
    bool m_isStartRequested = false;
    bool m_isStopRequested = false;
    bool m_hasReportedEnd = false;
    std::shared_ptr<ScreenRecorderEngine> m_keepAlive; // from stopRecording() until the end is reported
    util::Guarded<Session> m_session;
    const std::shared_ptr<util::SerialQueue> m_captureSessionQueue;
};

} // namespace tarnvik::app
