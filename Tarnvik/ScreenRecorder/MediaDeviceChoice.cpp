/*
 * Exposes either the camera or the microphone half of a DeviceManager to QML, the kind being fixed
 * at construction. Reads go to the manager's choice and list for that kind. Every change goes back
 * through the manager's setter, whose signals return here as choiceChanged or devicesChanged.
 * Apart from the manager reference and the kind, the object keeps no state of its own.
 */
#include "Tarnvik/ScreenRecorder/MediaDeviceChoice.h"

#include <QVariantMap>

namespace tarnvik::app {

using recorder::DeviceManager;
using recorder::MediaDevice;

MediaDeviceChoice::MediaDeviceChoice(DeviceManager& devices, MediaDevice::Kind kind, QObject* parent)
    : QObject(parent), m_devices(devices), m_kind(kind)
{
    // A new choice also re-emits devicesChanged, because each entry's "chosen" flag depends on it.
    if (kind == MediaDevice::Kind::camera) {
        connect(&devices, &DeviceManager::cameraChanged, this, &MediaDeviceChoice::choiceChanged);
        connect(&devices, &DeviceManager::cameraChanged, this, &MediaDeviceChoice::devicesChanged);
        connect(&devices, &DeviceManager::camerasChanged, this, &MediaDeviceChoice::devicesChanged);
    } else {
        connect(&devices, &DeviceManager::microphoneChanged, this, &MediaDeviceChoice::choiceChanged);
        connect(&devices, &DeviceManager::microphoneChanged, this, &MediaDeviceChoice::devicesChanged);
        connect(&devices, &DeviceManager::microphonesChanged, this, &MediaDeviceChoice::devicesChanged);
    }
    // The manager reports unavailable text for both kinds through one signal; only this kind's
    // change is passed on.
    connect(&devices, &DeviceManager::unavailableTextChanged, this, [this](MediaDevice::Kind changed) {
        if (changed == m_kind)
            emit choiceChanged();
    });
}

const MediaDevice& MediaDeviceChoice::choice() const
{
    return m_kind == MediaDevice::Kind::camera ? m_devices.camera() : m_devices.microphone();
}

const QList<platform::CaptureDevice>& MediaDeviceChoice::list() const
{
    return m_kind == MediaDevice::Kind::camera ? m_devices.cameras() : m_devices.microphones();
}

void MediaDeviceChoice::assign(MediaDevice value)
{
    if (m_kind == MediaDevice::Kind::camera)
        m_devices.setCamera(std::move(value));
    else
        m_devices.setMicrophone(std::move(value));
}

QString MediaDeviceChoice::name() const
{
    const std::optional<platform::CaptureDevice>& device = choice().device;
    // "None" is shown when no device is chosen, whether the choice is switched on or off.
    return device ? device->name : QStringLiteral("None");
}

QVariantList MediaDeviceChoice::devices() const
{
    const std::optional<platform::CaptureDevice>& chosen = choice().device;
    QVariantList entries;
    // "chosen" compares only ids, so the matching entry is marked even if its other fields differ
    // from the stored choice.
    for (const platform::CaptureDevice& device : list())
        entries.append(QVariantMap {{QStringLiteral("name"), device.name},
            {QStringLiteral("chosen"), chosen && chosen->id == device.id}});
    return entries;
}

void MediaDeviceChoice::toggle()
{
    // The whole choice is copied so only isOn changes; the setter always receives a complete
    // value.
    MediaDevice value = choice();
    value.isOn = !value.isOn;
    assign(std::move(value));
}

void MediaDeviceChoice::choose(int index)
{
    // Negative or past-the-end indices are ignored, so with an empty list every index changes
    // nothing.
    if (index < 0 || index >= list().size())
        return;
    MediaDevice value = choice();
    value.device = list()[index];
    assign(std::move(value));
}

} // namespace tarnvik::app
