/*
 * Adapts the screen recorder's capture engine to the canvas window's engine interface. The factory
 * makes one ScreenRecorderEngine per recording from the given configuration, hands it the weakly
 * held delegate, and wraps it so that start, stop and the start time pass straight through.
 */
#include "Tarnvik/CanvasWindow/CanvasRecordingEngine.h"

#include "Tarnvik/Recording/ScreenRecorderEngine.h"

namespace tarnvik::app {

namespace {

class ScreenRecorderCanvasEngine final : public CanvasRecordingEngine {
public:
    explicit ScreenRecorderCanvasEngine(std::shared_ptr<ScreenRecorderEngine> engine)
        : m_engine(std::move(engine))
    {
    }

    void startRecording() override { m_engine->startRecording(); }
    void stopRecording() override { m_engine->stopRecording(); }
    std::optional<double> recordingStartTime() const override { return m_engine->recordingStartTime(); }

private:
    std::shared_ptr<ScreenRecorderEngine> m_engine;
};

} // namespace

CanvasEngineFactory screenRecorderEngineFactory()
{
    return [](const ScreenRecorderConfiguration& configuration, std::weak_ptr<RecordingDelegate> delegate) {
        auto engine = std::make_shared<ScreenRecorderEngine>(configuration);
        // The delegate is set before the wrapper is returned, so no start can come before it is in
        // place.
        engine->setDelegate(std::move(delegate));
        return std::make_shared<ScreenRecorderCanvasEngine>(std::move(engine));
    };
}

} // namespace tarnvik::app
