#pragma once

#include "Platform/Capture/CaptureDevice.h"
#include "Platform/Screen/Display.h"

#include <QList>

#include <memory>

namespace tarnvik::platform {
class AudioInput;
class ScreenInput;
} // namespace tarnvik::platform

namespace tarnvik::app {

// Where the recording engine and its outputs get their inputs: the displays, a display as a screen
// input, a sound-server source as an audio input. The program uses system(), which asks the platform
// integration; tests give synthetic screens and sounds. Any thread but the main one: choosing may wait
// for the X or sound server.
class CaptureDevices {
public:
    virtual ~CaptureDevices() = default;

    // Throws when the displays cannot be read (no X server).
    virtual QList<platform::Display> displays() = 0;
    virtual std::shared_ptr<platform::ScreenInput> makeScreenInput(const platform::Display& display) = 0;
    // Throws when the source cannot be used.
    virtual std::shared_ptr<platform::AudioInput> makeAudioInput(const platform::CaptureDevice& device) = 0;

    // The machine's screens and sound-server sources.
    static std::shared_ptr<CaptureDevices> system();
};

} // namespace tarnvik::app
