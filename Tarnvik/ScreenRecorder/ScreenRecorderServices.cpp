#include "Tarnvik/ScreenRecorder/ScreenRecorderServices.h"

#include "Tarnvik/Audio/AudioDriver.h"
#include "Tarnvik/WindowKit/Alert.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

namespace tarnvik::app {

namespace {

QCoro::Task<bool> soundServerCanHostLoopbackDevice()
{
    QFuture<bool> answer = QtConcurrent::run(&AudioDriver::install);
    co_return co_await answer;
}

} // namespace

ScreenRecorderServices ScreenRecorderServices::system(MediaAccess& mediaAccess, util::Scheduler& scheduler)
{
    return {&ScreenRecorderEnvironment::system, platform::makeWindowSystem(), &platform::makeCameraPreview,
        mediaAccess, scheduler,
        [](QWindow& window, QString message, QString informativeText, QString firstButton,
            QString secondButton) {
            return presentAlert(window, std::move(message), std::move(informativeText),
                std::move(firstButton), std::move(secondButton));
        },
        &soundServerCanHostLoopbackDevice};
}

} // namespace tarnvik::app
