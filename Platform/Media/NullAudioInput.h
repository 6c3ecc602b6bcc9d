#pragma once

#include "Platform/Media/CaptureInput.h"

namespace tarnvik::platform {

// Stands in for a microphone that cannot be recorded (no sound server): its start fails with
// MediaError(unavailable) "unavailable: " and the reason, so the recording's set-up says why.
class NullAudioInput final : public AudioInput {
public:
    explicit NullAudioInput(QString reason);

    QString description() const override;
    void start(std::shared_ptr<SampleSink> sink) override;
    void stop() override { }

private:
    const QString m_reason;
};

} // namespace tarnvik::platform
