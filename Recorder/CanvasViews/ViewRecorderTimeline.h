#pragma once

#include <cstdint>
#include <optional>

namespace tarnvik::recorder {

// The time line of a view recording. Frame n is shown at n / framesPerSecond seconds, whether or not
// it could be written, so a dropped frame leaves a gap instead of shifting the frames after it. Sound
// is stamped on the host clock when it is captured; the first block kept is placed at the video time
// of its arrival, and every later block is shifted by the same amount, so the sound runs on without a
// break from there. A plain value: its owner guards it.
class ViewRecorderTimeline {
public:
    explicit ViewRecorderTimeline(int framesPerSecond);

    int framesPerSecond() const { return m_framesPerSecond; }
    std::int64_t frameCount() const { return m_frameCount; }

    // The next frame's time on the movie's time line, in microseconds; counts the frame.
    std::int64_t takeFrameTimeUs();
    // Where the latest frame lies; nothing before the first.
    std::optional<std::int64_t> lastFrameTimeUs() const { return m_lastFrameTimeUs; }

    // Whether a sound block has been placed yet.
    bool hasAudio() const { return m_audioShiftUs.has_value(); }
    // The time on the movie's time line of a sound block captured at `hostTimeUs`.
    std::int64_t audioTimeUs(std::int64_t hostTimeUs);

private:
    std::int64_t frameTimeUs(std::int64_t frame) const;

    int m_framesPerSecond;
    std::int64_t m_frameCount = 0;
    std::optional<std::int64_t> m_lastFrameTimeUs;
    std::optional<std::int64_t> m_audioShiftUs;
};

} // namespace tarnvik::recorder
