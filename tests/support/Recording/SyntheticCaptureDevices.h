#pragma once

#include "Tarnvik/Recording/CaptureDevices.h"
#include "tests/support/Media/FakeDisplayList.h"
#include "tests/support/Media/SyntheticAudioSource.h"
#include "tests/support/Media/SyntheticScreenSource.h"
#include "tests/support/Media/SyntheticTimeline.h"

#include <QList>

#include <memory>
#include <mutex>

namespace tarnvik::testing {

// Capture devices of the test's own making: one synthetic display (id 7) and a synthetic microphone,
// all on one timeline, so that the engine and its outputs run without an X or sound server.
class SyntheticCaptureDevices final : public app::CaptureDevices {
public:
    static constexpr std::uint32_t displayId = 7;
    static inline const platform::CaptureDevice microphone {
        QStringLiteral("synthetic-microphone"), QStringLiteral("Synthetic microphone")};

    struct Options {
        QSize displaySize {640, 360};
        SyntheticScreenSource::Pattern pattern = SyntheticScreenSource::Pattern::movingBars;
        SyntheticAudioSource::Sound sound = SyntheticAudioSource::Sound::sine;
        SyntheticTimeline::Pacing pacing = SyntheticTimeline::Pacing::realTime;
        int sourceCount = 1; // how many sources run on the timeline (lockstep waits for all)
        double speed = 1; // times real time, when accelerated
    };

    SyntheticCaptureDevices();
    explicit SyntheticCaptureDevices(Options options);

    QList<platform::Display> displays() override;
    std::shared_ptr<platform::ScreenInput> makeScreenInput(const platform::Display& display) override;
    std::shared_ptr<platform::AudioInput> makeAudioInput(const platform::CaptureDevice& device) override;

    // Replaces the display list; an empty list is a machine without displays.
    void setDisplays(QList<platform::Display> displays);
    // The screen and sound inputs made last, if any.
    std::shared_ptr<SyntheticScreenSource> lastScreen();
    std::shared_ptr<SyntheticAudioSource> lastMicrophone();
    const std::shared_ptr<SyntheticTimeline>& timeline() const { return m_timeline; }

private:
    Options m_options;
    std::shared_ptr<SyntheticTimeline> m_timeline;
    FakeDisplayList m_displays;
    std::mutex m_mutex; // guards the members below: the engine asks on its session queue
    std::shared_ptr<SyntheticScreenSource> m_lastScreen;
    std::shared_ptr<SyntheticAudioSource> m_lastMicrophone;
};

} // namespace tarnvik::testing
