#pragma once

#include <QString>

namespace tarnvik::app {

enum class DeviceActivation { active = 1, inactive };

// The loopback audio device: an output of the sound server made of nothing, "TarnvikDevice", whose monitor
// source hands back what is played into it. The program makes it when system audio is recorded and
// removes it afterwards; a device of that name that the program did not make is used as it is and left
// alone.
class AudioDriver {
public:
    static inline const QString deviceUid = QStringLiteral("TarnvikDevice");
    static inline const QString monitorSourceName = QStringLiteral("TarnvikDevice.monitor");
    static constexpr uint32_t sampleRate = 24000;

    // Nothing needs installing: any PulseAudio (or PipeWire pulse) server can host the device. True when
    // the sound server is there to host it; false, with the reason logged, when it is not. Needs no
    // privilege and runs nothing.
    [[nodiscard]] static bool install();

    // Makes the device (once: a second call finds it made) or removes it. Failures are logged; the
    // system-audio engine then fails when the device does not appear.
    static void setActive(DeviceActivation activation);
};

} // namespace tarnvik::app
