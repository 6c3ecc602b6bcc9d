#pragma once

#include "Platform/Camera/CameraPreview.h"
#include "Platform/WindowSystem/WindowSystem.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class QWindow;

namespace tarnvik::util {
class Scheduler;
}

namespace tarnvik::app {

class MediaAccess;

// What a screen recorder controller works with: the program's own from system(), fakes in tests.
struct ScreenRecorderServices {
    // Where each recording's model gets its devices, files and screens.
    std::function<ScreenRecorderEnvironment()> makeEnvironment;
    std::shared_ptr<platform::WindowSystem> windowSystem;
    std::function<std::unique_ptr<platform::CameraPreview>()> makeCameraPreview;
    MediaAccess& mediaAccess;
    // The clock of the laser strokes' fading.
    util::Scheduler& scheduler;
    // A two-button question over the window, answered without blocking: true for the first button.
    std::function<QCoro::Task<bool>(
        QWindow& window, QString message, QString informativeText, QString firstButton, QString secondButton)>
        ask;
    // Whether the sound server can host the loopback device that system audio is recorded through;
    // asked off the main thread.
    std::function<QCoro::Task<bool>()> canRecordSystemAudio;

    static ScreenRecorderServices system(MediaAccess& mediaAccess, util::Scheduler& scheduler);
};

} // namespace tarnvik::app
