#pragma once

#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/Recording/SyntheticCaptureDevices.h"

#include <QTemporaryDir>

#include <memory>

namespace tarnvik::testing {

// What a screen recorder model works with in a test: user defaults and a recordings folder of the
// test's own, cameras and microphones the test plugs in, the synthetic display (640 × 360, id 7) and
// microphone as capture devices, and one screen of that size.
class RecorderEnvironment {
public:
    static inline const platform::CaptureDevice camera {
        QStringLiteral("/dev/video7"), QStringLiteral("Test Camera")};
    static inline const platform::CaptureDevice microphone = SyntheticCaptureDevices::microphone;

    // With one camera and the synthetic microphone connected.
    RecorderEnvironment();

    app::ScreenRecorderEnvironment environment() const;
    // The folder the recordings go to.
    QString recordingsFolder() const;
    // Files in the recordings folder.
    QStringList recordings() const;

    QTemporaryDir folder;
    std::shared_ptr<FakeCaptureDeviceProvider> cameras;
    std::shared_ptr<FakeCaptureDeviceProvider> microphones;
    std::shared_ptr<SyntheticCaptureDevices> captureDevices;
    app::RecordingScreen screen {QRectF(0, 0, 640, 360), 1};
};

} // namespace tarnvik::testing
