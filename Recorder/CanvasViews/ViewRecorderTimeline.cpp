/*
 * Frame times come from a frame counter; sound times come from one host-clock offset, fixed at the
 * first sound block.
 */
#include "Recorder/CanvasViews/ViewRecorderTimeline.h"

namespace tarnvik::recorder {

ViewRecorderTimeline::ViewRecorderTimeline(int framesPerSecond) : m_framesPerSecond(framesPerSecond)
{
}

std::int64_t ViewRecorderTimeline::frameTimeUs(std::int64_t frame) const
{
    // Integer division truncates: at 30 fps, frame 1 is 33333 µs and frame 3 is 100000 µs.
    return frame * 1'000'000 / m_framesPerSecond;
}

std::int64_t ViewRecorderTimeline::takeFrameTimeUs()
{
    m_lastFrameTimeUs = frameTimeUs(m_frameCount++);
    return *m_lastFrameTimeUs;
}

std::int64_t ViewRecorderTimeline::audioTimeUs(std::int64_t hostTimeUs)
{
    // The offset is set once. A first block at host time 5,000,000 µs, after a frame at 100000 µs,
    // gives a shift of 4,900,000. Before any frame, the next frame's time is used instead.
    if (!m_audioShiftUs)
        m_audioShiftUs = hostTimeUs - m_lastFrameTimeUs.value_or(frameTimeUs(m_frameCount));
    return hostTimeUs - *m_audioShiftUs;
}

} // namespace tarnvik::recorder
