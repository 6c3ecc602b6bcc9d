#pragma once

#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::app {

// The capture engine as the canvas window drives it: one per recording, started once and stopped once,
// reporting to its delegate on the main thread (recordingDidStart, then recordingDidFinish or
// recordingDidFail). Main thread only.
class CanvasRecordingEngine {
public:
    virtual ~CanvasRecordingEngine() = default;

    virtual void startRecording() = 0;
    virtual void stopRecording() = 0;
    // MediaClock seconds at which the recording started; nothing before the start is reported.
    virtual std::optional<double> recordingStartTime() const = 0;
};

// Makes the engine for one recording, reporting to `delegate` (held weakly).
using CanvasEngineFactory = std::function<std::shared_ptr<CanvasRecordingEngine>(
    const ScreenRecorderConfiguration& configuration, std::weak_ptr<RecordingDelegate> delegate)>;

// The screen recorder's capture engine on the machine's displays and microphones.
CanvasEngineFactory screenRecorderEngineFactory();

} // namespace tarnvik::app
