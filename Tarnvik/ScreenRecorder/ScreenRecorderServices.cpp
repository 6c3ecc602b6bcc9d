/*
 * Assembles the program's real screen recorder services: the system recording environment, the
 * platform integration's window system and camera previews, the caller's media access and
 * scheduler, two-button alerts through presentAlert, and a system-audio check that installs the
 * audio driver on a background thread.
 */
#include "Tarnvik/ScreenRecorder/ScreenRecorderServices.h"

#include "Platform/Integration/Integration.h"
#include "Tarnvik/Audio/AudioDriver.h"
#include "Tarnvik/WindowKit/Alert.h"
#include "Util/MainThread.h"

namespace tarnvik::app {

namespace {

QCoro::Task<bool> soundServerCanHostLoopbackDevice()
{
    // The check is the result of AudioDriver::install, run through util::runInBackground so that
    // the main thread is not held while the driver installs.
    return util::runInBackground(&AudioDriver::install);
}

} // namespace

ScreenRecorderServices ScreenRecorderServices::system(MediaAccess& mediaAccess, util::Scheduler& scheduler)
{
    // The braced list fills the struct in its member order. The window system is made once and
    // shared, while makeCameraPreview asks the integration for a new preview on each call.
    return {&ScreenRecorderEnvironment::system, platform::integration().makeWindowSystem(),
        [] { return platform::integration().makeCameraPreview(); }, mediaAccess, scheduler,
        [](QWindow& window, QString message, QString informativeText, QString firstButton,
            QString secondButton) {
            // presentAlert over a window asks with SecondButtonRole::cancel and yields true only
            // when the first button was clicked. Escape, closing the box or a hidden window all
            // give false.
            return presentAlert(window, std::move(message), std::move(informativeText),
                std::move(firstButton), std::move(secondButton));
        },
        &soundServerCanHostLoopbackDevice};
}

} // namespace tarnvik::app
