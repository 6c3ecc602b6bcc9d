#pragma once

#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/RecorderEngineOutput.h"
#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <QRectF>

#include <memory>
#include <optional>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::platform {
class CaptureSession;
class ScreenInput;
} // namespace tarnvik::platform

namespace tarnvik::app {

class ScreenRecorderEngineError;

// Runs one recording: builds a capture session with a screen input for the configuration's display and
// region and the output its mode calls for (a movie or a GIF), starts the output 0.25 s after the
// session runs, stops it, and tells its delegate on the main thread that the recording started and
// then that it finished with a file or failed. One engine per recording; it must be made with
// std::make_shared, as its queued work holds it weakly.
//
// startRecording() and stopRecording() are called on the main thread, once each, and return at once; the
// session is set up and stopped on the engine's serial session queue. Releasing the engine stops a
// session that still runs; the output then keeps what it wrote.
class ScreenRecorderEngine final : public RecordingDelegate,
                                   public std::enable_shared_from_this<ScreenRecorderEngine> {
public:
    static constexpr std::chrono::milliseconds outputStartDelay {250};

    explicit ScreenRecorderEngine(ScreenRecorderConfiguration configuration,
        std::shared_ptr<CaptureDevices> devices = CaptureDevices::system());
    ~ScreenRecorderEngine() override;

    // Main thread.
    std::weak_ptr<RecordingDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<RecordingDelegate> delegate) { m_delegate = std::move(delegate); }
    const ScreenRecorderConfiguration& configuration() const { return m_configuration; }
    // MediaClock seconds at which the output started; set on the main thread.
    std::optional<double> recordingStartTime() const { return m_recordingStartTime; }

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
    void setUpSession(); // session queue; throws
    std::shared_ptr<platform::ScreenInput> makeScreenInput();
    void startOutput(); // main thread
    void report(std::function<void(RecordingDelegate&)> call); // to the delegate on the main thread, once

    std::weak_ptr<RecordingDelegate> m_delegate;
    const ScreenRecorderConfiguration m_configuration;
    const std::shared_ptr<CaptureDevices> m_devices;
    // Main thread only.
    std::optional<double> m_recordingStartTime;
    bool m_isStartRequested = false;
    bool m_isStopRequested = false;
    bool m_hasReportedEnd = false;
    // Written on the session queue during set-up; the delayed start reads the output only after it.
    std::shared_ptr<RecorderEngineOutput> m_output;
    std::unique_ptr<platform::CaptureSession> m_captureSession;
    std::shared_ptr<util::SerialQueue> m_captureSessionQueue;
};

} // namespace tarnvik::app
