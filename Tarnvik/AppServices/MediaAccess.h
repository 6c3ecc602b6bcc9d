#pragma once

#include <QCoro/QCoroTask>

namespace tarnvik::app {

// What the program can record with now.
struct MediaAccessStatus {
    // A camera that this user can open.
    bool camera = false;
    // A microphone the sound server offers.
    bool microphone = false;
    // A display whose screen can be captured.
    bool screenCapture = false;

    friend bool operator==(const MediaAccessStatus&, const MediaAccessStatus&) = default;
};

// What the signed-in coordinator asks of the machine's capture devices when it starts. The desktop asks
// no consent per application for these: what the program has is what it can open. Main thread; neither
// call holds it up.
class MediaAccess {
public:
    virtual ~MediaAccess();

    // Asks the sound server for its default microphone and the camera system for its default camera off
    // the main thread, and drops the answers: the first recorder then opens without paying their start.
    virtual void warmUpCaptureDevices() = 0;
    // Finds out what can be recorded with. The answer may take a few seconds (device lists still coming).
    virtual QCoro::Task<MediaAccessStatus> checkAccess() = 0;
};

} // namespace tarnvik::app
