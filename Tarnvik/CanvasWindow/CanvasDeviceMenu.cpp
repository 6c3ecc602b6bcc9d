/*
 * Shows the device manager's camera or microphone list as menu rows for QML and writes a chosen
 * row back to it. The kind fixed at construction decides, in every accessor, which of the
 * manager's lists and choices is read. The rows are the device names plus a final "None" row, so
 * the row equal to the device count stands for no device. The constructor relays the manager's
 * signals for that kind as one changed signal, on which QML reads all four properties again.
 */
#include "Tarnvik/CanvasWindow/CanvasDeviceMenu.h"

namespace tarnvik::app {

using recorder::DeviceManager;
using recorder::MediaDevice;

CanvasDeviceMenu::CanvasDeviceMenu(DeviceManager& devices, MediaDevice::Kind kind, QObject* parent)
    : QObject(parent), m_devices(devices), m_kind(kind)
{
    if (kind == MediaDevice::Kind::camera) {
        connect(&devices, &DeviceManager::camerasChanged, this, &CanvasDeviceMenu::changed);
        connect(&devices, &DeviceManager::cameraChanged, this, &CanvasDeviceMenu::changed);
    } else {
        connect(&devices, &DeviceManager::microphonesChanged, this, &CanvasDeviceMenu::changed);
        connect(&devices, &DeviceManager::microphoneChanged, this, &CanvasDeviceMenu::changed);
    }
    // Both kinds share the unavailable-text signal, so only changes for this menu's kind are
    // relayed.
    connect(&devices, &DeviceManager::unavailableTextChanged, this, [this](MediaDevice::Kind changedKind) {
        if (changedKind == m_kind)
            emit changed();
    });
}

const QList<platform::CaptureDevice>& CanvasDeviceMenu::devices() const
{
    return m_kind == MediaDevice::Kind::camera ? m_devices.cameras() : m_devices.microphones();
}

const MediaDevice& CanvasDeviceMenu::chosen() const
{
    return m_kind == MediaDevice::Kind::camera ? m_devices.camera() : m_devices.microphone();
}

QStringList CanvasDeviceMenu::rows() const
{
    QStringList rows;
    for (const platform::CaptureDevice& device : devices())
        rows.append(device.name);
    rows.append(noneRow);
    return rows;
}

int CanvasDeviceMenu::checkedRow() const
{
    const QList<platform::CaptureDevice>& list = devices();
    if (const std::optional<platform::CaptureDevice>& device = chosen().device) {
        for (qsizetype row = 0; row < list.size(); ++row) {
            if (list.at(row).id == device->id)
                return int(row);
        }
        // A chosen device that is missing from the current list gets no check mark at all, not the
        // "None" row.
        return -1;
    }
    return int(list.size());
}

QString CanvasDeviceMenu::symbol() const
{
    const bool enabled = chosen().isEnabled();
    if (m_kind == MediaDevice::Kind::camera)
        return enabled ? QStringLiteral("video.fill") : QStringLiteral("video.slash");
    return enabled ? QStringLiteral("mic.fill") : QStringLiteral("mic.slash");
}

void CanvasDeviceMenu::choose(int row)
{
    const QList<platform::CaptureDevice>& list = devices();
    // With two devices, rows 0 and 1 choose them, row 2 ("None") clears the device, and row 3 is
    // ignored.
    if (row < 0 || row > list.size())
        return;
    // Starts from a copy of the current choice, so its other fields, such as whether it is on, are
    // kept and only the device is replaced.
    MediaDevice choice = chosen();
    choice.device = row < list.size() ? std::optional(list.at(row)) : std::nullopt;
    if (m_kind == MediaDevice::Kind::camera)
        m_devices.setCamera(std::move(choice));
    else
        m_devices.setMicrophone(std::move(choice));
}

} // namespace tarnvik::app
