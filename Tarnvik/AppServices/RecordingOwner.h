#pragma once

#include <functional>

namespace tarnvik::app {

// A window controller that may be recording: the screen recorder and the canvas window. The application
// asks the user before Quit stops a recording, and lets every owner finish its file before the program
// ends; the signed-in coordinator lets a screen recorder that another command replaces finish its own.
// Main thread only.
class RecordingOwner {
public:
    virtual ~RecordingOwner();

    // A recording runs or counts down: quitting now would stop it.
    virtual bool isRecording() const = 0;
    // Stops what records (a countdown too), keeping its file; `finished` runs once no file of the owner
    // is being written any more: after the finished file has been handed on as every finished
    // recording is, at once when nothing records.
    virtual void finishRecording(std::function<void()> finished) = 0;
};

} // namespace tarnvik::app
