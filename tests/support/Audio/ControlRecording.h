#pragma once

#include <QProcess>
#include <QString>

namespace tarnvik::testing {

// ffmpeg recording the flash-and-beep player's window (x11grab) and the loopback device's monitor (pulse)
// for a number of seconds, as the control beside a recording of ours.
class ControlRecording {
public:
    ControlRecording(const QString& moviePath, int seconds);
    ~ControlRecording();

    ControlRecording(const ControlRecording&) = delete;
    ControlRecording& operator=(const ControlRecording&) = delete;

    // Waits for ffmpeg to finish its file; false when it failed.
    bool finish();

private:
    QProcess m_ffmpeg;
};

} // namespace tarnvik::testing
