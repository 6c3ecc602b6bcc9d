#pragma once

#include "Platform/FFmpeg/MovieFileOutput.h"
#include "Tarnvik/Recording/CaptureDevices.h"
#include "Tarnvik/Recording/RecorderEngineOutput.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <atomic>
#include <memory>

namespace tarnvik::app {

// A movie output that lets the session's movie file output record the screen and the microphone
// straight into the configuration's file, instead of writing samples itself. Ready to take the place
// of VideoRecorderDataOutput; the engine does not choose it. It never mixes in system sound.
class VideoRecorderFileOutput final : public RecorderEngineOutput,
                                      public platform::FileOutputRecordingDelegate,
                                      public std::enable_shared_from_this<VideoRecorderFileOutput> {
public:
    VideoRecorderFileOutput(
        ScreenRecorderConfiguration configuration, std::shared_ptr<CaptureDevices> devices);

    // Session queue; throws.
    void configure(platform::CaptureSession& session) override;
    void startRecording() override;
    void stopRecording() override;

    // The movie file output's reports, on its queue.
    void fileOutputDidStartRecording(const QString& path) override;
    void fileOutputDidFinishRecording(
        const QString& path, const std::optional<platform::MediaError>& error) override;

private:
    const ScreenRecorderConfiguration m_configuration;
    const std::shared_ptr<CaptureDevices> m_devices;
    std::atomic<bool> m_isRecording = false;
    std::shared_ptr<platform::MovieFileOutput> m_fileOutput;
};

} // namespace tarnvik::app
