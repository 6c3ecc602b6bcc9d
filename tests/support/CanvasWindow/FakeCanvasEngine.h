#pragma once

#include "Tarnvik/CanvasWindow/CanvasRecordingEngine.h"

#include <QList>

#include <memory>

namespace tarnvik::testing {

// An engine that records what it was asked and reports only when the test says so.
class FakeCanvasEngine final : public app::CanvasRecordingEngine {
public:
    FakeCanvasEngine(
        app::ScreenRecorderConfiguration configuration, std::weak_ptr<app::RecordingDelegate> delegate)
        : configuration(std::move(configuration)), delegate(std::move(delegate))
    {
    }

    void startRecording() override { ++starts; }
    void stopRecording() override { ++stops; }
    std::optional<double> recordingStartTime() const override { return startTime; }

    // The reports an engine sends its delegate, if it is still there.
    void reportStart(double time);
    void reportFinish();
    void reportFailure(const QString& reason);

    const app::ScreenRecorderConfiguration configuration;
    const std::weak_ptr<app::RecordingDelegate> delegate;
    int starts = 0;
    int stops = 0;
    std::optional<double> startTime;
};

// Makes fake engines and keeps each one made, in order.
struct FakeCanvasEngines {
    QList<std::shared_ptr<FakeCanvasEngine>> made;

    app::CanvasEngineFactory factory();
};

} // namespace tarnvik::testing
