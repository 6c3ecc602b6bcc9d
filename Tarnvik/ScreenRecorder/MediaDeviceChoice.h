#pragma once

#include "Recorder/Devices/DeviceManager.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::app {

// The camera or the microphone choice of a device manager, as a section of the configuration panel
// shows and changes it: the chosen device's name, its switches, and the list to choose from.
class MediaDeviceChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the configuration panel")
    Q_PROPERTY(QString name READ name NOTIFY choiceChanged)
    Q_PROPERTY(bool isOn READ isOn NOTIFY choiceChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY choiceChanged)
    // A device is chosen, switched on and authorised: a recording takes it.
    Q_PROPERTY(bool isRecorded READ isRecorded NOTIFY choiceChanged)
    // One entry per device, in the list's order: {"name": …, "chosen": true when it is the choice}.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    // Why no device can be listed, in words; empty while they can.
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY choiceChanged)

public:
    MediaDeviceChoice(
        recorder::DeviceManager& devices, recorder::MediaDevice::Kind kind, QObject* parent = nullptr);

    // "None" when no device is chosen.
    QString name() const;
    bool isOn() const { return choice().isOn; }
    bool isAuthorized() const { return choice().isAuthorized; }
    bool isRecorded() const { return choice().enabledDevice().has_value(); }
    QVariantList devices() const;
    QString unavailableText() const { return m_devices.unavailableText(m_kind); }

    // Switches the device on or off; the rest of the choice stays.
    Q_INVOKABLE void toggle();
    // Chooses the listed device; whether it is on and authorised stays as it was.
    Q_INVOKABLE void choose(int index);

signals:
    void choiceChanged();
    void devicesChanged();

private:
    const recorder::MediaDevice& choice() const;
    const QList<platform::CaptureDevice>& list() const;
    void assign(recorder::MediaDevice value);

    recorder::DeviceManager& m_devices;
    recorder::MediaDevice::Kind m_kind;
};

} // namespace tarnvik::app
