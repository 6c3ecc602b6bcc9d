/*
 * Builds synthetic screen and microphone inputs on a shared timeline from the options. It keeps
 * the last input of each kind under a mutex, so the test can reach the inputs the engine made.
 */
#include "tests/support/Recording/SyntheticCaptureDevices.h"

#include "Platform/Media/MediaError.h"

namespace tarnvik::testing {

SyntheticCaptureDevices::SyntheticCaptureDevices() : SyntheticCaptureDevices(Options())
{
}

// The timeline is made once, here, and every input made later shares it, so their pacing and speed
// stay in step.
SyntheticCaptureDevices::SyntheticCaptureDevices(Options options)
    : m_options(options),
      m_timeline(std::make_shared<SyntheticTimeline>(options.pacing, options.sourceCount, options.speed)),
      m_displays({fakeDisplay(displayId, QRect(QPoint(0, 0), options.displaySize), true)})
{
}

QList<platform::Display> SyntheticCaptureDevices::displays()
{
    return m_displays.displays();
}

std::shared_ptr<platform::ScreenInput> SyntheticCaptureDevices::makeScreenInput(
    const platform::Display& display)
{
    // The source takes its size from the display's pixel frame, not from the display size in the
    // options.
    auto screen =
        std::make_shared<SyntheticScreenSource>(display.pixelFrame.size(), m_options.pattern, m_timeline);
    std::lock_guard lock(m_mutex);
    m_lastScreen = screen;
    return screen;
}

std::shared_ptr<platform::AudioInput> SyntheticCaptureDevices::makeAudioInput(
    const platform::CaptureDevice& device)
{
    // Only the synthetic microphone's id is accepted; any other id throws an unavailable
    // MediaError that names it.
    if (device.id != microphone.id)
        throw platform::MediaError(platform::MediaErrorKind::unavailable,
            QStringLiteral("unavailable: no such microphone: ") + device.id);
    auto microphone = std::make_shared<SyntheticAudioSource>(m_options.sound, m_timeline);
    std::lock_guard lock(m_mutex);
    m_lastMicrophone = microphone;
    return microphone;
}

void SyntheticCaptureDevices::setDisplays(QList<platform::Display> displays)
{
    m_displays.setDisplays(std::move(displays));
}

std::shared_ptr<SyntheticScreenSource> SyntheticCaptureDevices::lastScreen()
{
    std::lock_guard lock(m_mutex);
    return m_lastScreen;
}

std::shared_ptr<SyntheticAudioSource> SyntheticCaptureDevices::lastMicrophone()
{
    std::lock_guard lock(m_mutex);
    return m_lastMicrophone;
}

} // namespace tarnvik::testing
