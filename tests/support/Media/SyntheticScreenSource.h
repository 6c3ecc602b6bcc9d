#pragma once

#include "Platform/Media/CaptureInput.h"
#include "tests/support/Media/SyntheticFailure.h"
#include "tests/support/Media/SyntheticTimeline.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <memory>
#include <thread>

namespace tarnvik::platform {
class PixelBufferPool;
}

namespace tarnvik::testing {

// A screen of the test's own making, the fake of a screen input: frames of the display's size (or of
// the crop rectangle) at the minimum frame duration, stamped on a SyntheticTimeline. In real time a frame
// that finds the pool empty is dropped, as a device's is; accelerated, the source waits for a free frame
// instead, so the pipeline behind sets the pace when it cannot take the timeline's speed. A movie writer
// lets a frame go as soon as it has converted it; how far its encoder is behind, a sound source on the
// same timeline sees (SyntheticAudioSource). fail() makes it end as a display that goes away does.
class SyntheticScreenSource final : public platform::ScreenInput {
public:
    enum class Pattern {
        // Four coloured quarters (movingBarsColors) with a white square crossing them once a second.
        movingBars = 1,
        // Dark grey, white for the first 100 ms of every second of the timeline.
        flashEverySecond,
    };

    static constexpr QColor movingBarsColors[4] = {
        QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 80, 220), QColor(230, 210, 40)};
    static constexpr std::int64_t flashDurationUs = 100'000;

    SyntheticScreenSource(QSize displaySize, Pattern pattern, std::shared_ptr<SyntheticTimeline> timeline);
    ~SyntheticScreenSource() override;

    QString description() const override;
    // Throws MediaError when it runs already or the crop rectangle lies off the screen.
    void start(std::shared_ptr<platform::SampleSink> sink) override;
    void stop() override;

    // Ends a running capture as a failure: its sink hears inputDidFail() with the reason, then nothing.
    void fail(const QString& reason);

    // Frames made and frames dropped for want of a free frame, since the last start.
    int producedFrameCount() const { return m_producedCount.load(); }
    int droppedFrameCount() const { return m_droppedCount.load(); }

private:
    void run(std::stop_token stop, std::shared_ptr<platform::SampleSink> sink, std::int64_t periodUs);
    // A free frame; none when the pool is empty in real time, or once `stop` is requested.
    std::shared_ptr<platform::PixelBuffer> acquireFrame(const std::stop_token& stop);
    void draw(platform::PixelBuffer& frame, std::int64_t elapsedUs) const;

    const QSize m_displaySize;
    const Pattern m_pattern;
    const std::shared_ptr<SyntheticTimeline> m_timeline;
    QRect m_area; // the captured part of the display, fixed at start
    std::shared_ptr<platform::PixelBufferPool> m_pool;
    std::atomic<int> m_producedCount = 0;
    std::atomic<int> m_droppedCount = 0;
    SyntheticFailure m_failure;
    std::jthread m_thread;
};

} // namespace tarnvik::testing
