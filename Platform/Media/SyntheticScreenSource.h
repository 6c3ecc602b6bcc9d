#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Platform/Media/SyntheticTimeline.h"

#include <QColor>
#include <QSize>

#include <memory>
#include <thread>

namespace tarnvik::platform {

class PixelBufferPool;

// A screen of its own making, for recordings without an X server: frames of the display's size (or
// of the crop rectangle) at the minimum frame duration, stamped on a SyntheticTimeline.
class SyntheticScreenSource final : public ScreenInput {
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
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override;

    // Frames made and frames dropped for want of a free frame, since the last start.
    int producedFrameCount() const { return m_producedCount.load(); }
    int droppedFrameCount() const { return m_droppedCount.load(); }

private:
    void run(std::stop_token stop, std::shared_ptr<SampleSink> sink);
    void draw(PixelBuffer& frame, std::int64_t elapsedUs) const;

    const QSize m_displaySize;
    const Pattern m_pattern;
    const std::shared_ptr<SyntheticTimeline> m_timeline;
    QRect m_area; // the captured part of the display, fixed at start
    std::shared_ptr<PixelBufferPool> m_pool;
    std::atomic<int> m_producedCount = 0;
    std::atomic<int> m_droppedCount = 0;
    std::jthread m_thread;
};

} // namespace tarnvik::platform
