#pragma once

#include "Platform/Media/CaptureInput.h"
#include "Util/Guarded.h"

#include <QString>

#include <optional>
#include <thread>

namespace tarnvik::testing {

// How a synthetic source ends as a device that went away: fail() (any thread) stops its capture
// thread, which tells the sink once on its way out.
class SyntheticFailure {
public:
    // At each start.
    void reset() { m_reason.lock()->reset(); }
    void fail(const QString& reason, std::jthread& captureThread)
    {
        *m_reason.lock() = reason;
        captureThread.request_stop();
    }
    // The capture thread, when its loop has ended.
    void reportTo(platform::SampleSink& sink, const platform::CaptureInput& input)
    {
        const std::optional<QString> reason = *m_reason.lock();
        if (reason)
            sink.inputDidFail(input, *reason);
    }

private:
    util::Guarded<std::optional<QString>> m_reason;
};

} // namespace tarnvik::testing
