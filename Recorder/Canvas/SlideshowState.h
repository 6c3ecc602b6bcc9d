#pragma once

#include <QObject>

namespace tarnvik::recorder {

// Where a slideshow is between editing and recording: the 3-2-1 countdown carries the whole seconds
// still to wait.
class SlideshowState {
    Q_GADGET
    Q_PROPERTY(Phase phase READ phase)
    Q_PROPERTY(int secondsRemaining READ secondsRemaining)

public:
    enum class Phase {
        pendingRecording = 1,
        editing,
        recording,
    };
    Q_ENUM(Phase)

    SlideshowState() = default;

    static SlideshowState pendingRecording(int secondsRemaining)
    {
        return {Phase::pendingRecording, secondsRemaining};
    }
    static SlideshowState editing() { return {}; }
    static SlideshowState recording() { return {Phase::recording, 0}; }

    Phase phase() const { return m_phase; }
    // 0 outside the countdown.
    int secondsRemaining() const { return m_secondsRemaining; }

    friend bool operator==(const SlideshowState&, const SlideshowState&) = default;

private:
    SlideshowState(Phase phase, int secondsRemaining) : m_phase(phase), m_secondsRemaining(secondsRemaining)
    {
    }

    Phase m_phase = Phase::editing;
    int m_secondsRemaining = 0;
};

} // namespace tarnvik::recorder
