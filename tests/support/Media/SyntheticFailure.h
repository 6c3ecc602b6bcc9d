#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Util/Guarded.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace tarnvik::testing {

// How a synthetic source ends as a device that went away: fail() (any thread) stops its capture
// thread, which tells the sink once on its way out.
class SyntheticFailure {
public:
    // At each start: before the capture thread is made, and with its stop source once it is.
    void reset() { m_state.lock()->reason.reset(); }
    void watch(std::stop_source captureThread) { m_state.lock()->captureThread = std::move(captureThread); }
    void fail(const QString& reason)
    {
        auto state = m_state.lock();
        state->reason = reason;
        state->captureThread.request_stop();
    }
    // The capture thread, when its loop has ended.
    void reportTo(platform::SampleSink& sink, const platform::CaptureInput& input)
    {
        const std::optional<QString> reason = m_state.lock()->reason;
        if (reason)
            sink.inputDidFail(input, *reason);
    }

private:
    struct State {
        std::optional<QString> reason;
        std::stop_source captureThread {std::nostopstate};
    };
    util::Guarded<State> m_state;
};

} // namespace tarnvik::testing
