/*
 * A test stands in for the platform through this engine: start and stop requests are only counted,
 * and the test triggers each delegate report itself. The factory keeps every engine it makes in
 * `made`, in order.
 */
#include "tests/support/CanvasWindow/FakeCanvasEngine.h"

#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

namespace tarnvik::testing {

void FakeCanvasEngine::reportStart(double time)
{
    // Set before the delegate hears, so a delegate that asks recordingStartTime() inside
    // recordingDidStart already gets this time.
    startTime = time;
    if (const auto heard = delegate.lock())
        heard->recordingDidStart();
}

void FakeCanvasEngine::reportFinish()
{
    if (const auto heard = delegate.lock())
        heard->recordingDidFinish(configuration.url());
}

void FakeCanvasEngine::reportFailure(const QString& reason)
{
    if (const auto heard = delegate.lock())
        heard->recordingDidFail(app::ScreenRecorderEngineError::recordingFailed(reason));
}

app::CanvasEngineFactory FakeCanvasEngines::factory()
{
    return [this](const app::ScreenRecorderConfiguration& configuration,
               std::weak_ptr<app::RecordingDelegate> delegate) {
        auto engine = std::make_shared<FakeCanvasEngine>(configuration, std::move(delegate));
        made.append(engine);
        return engine;
    };
}

} // namespace tarnvik::testing
