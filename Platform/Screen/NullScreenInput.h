#pragma once

#include "Platform/Media/CaptureInput.h"

namespace tarnvik::platform {

// Stands in for a display that cannot be captured (no X server): its start fails with
// ScreenCaptureError(unavailable) "unavailable: " and the reason, so the recording's set-up says why.
class NullScreenInput final : public ScreenInput {
public:
    explicit NullScreenInput(QString reason);

    QString description() const override;
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override { }

private:
    const QString m_reason;
};

} // namespace tarnvik::platform
