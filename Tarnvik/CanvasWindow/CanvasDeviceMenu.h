#pragma once

#include "Recorder/Devices/DeviceManager.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::app {

// The camera or microphone menu of the canvas toolbar: one row per device of the device manager, in its
// order, then "None"; the chosen row carries a check mark. Choosing a row writes the whole choice back
// with only its device changed; what the device manager then does with it is its own rule. Main thread
// only.
class CanvasDeviceMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the canvas window")
    Q_PROPERTY(QStringList rows READ rows NOTIFY changed)
    // The row with the check mark: the chosen device's, or the last ("None") when none is chosen.
    Q_PROPERTY(int checkedRow READ checkedRow NOTIFY changed)
    // The symbol of the toolbar button: "video.fill" or "mic.fill" while the choice is enabled
    // (allowed and on), "video.slash" or "mic.slash" otherwise.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // Why no device can be listed, in words, shown above the rows; empty while they can.
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)

public:
    static inline const QString noneRow = QStringLiteral("None");

    CanvasDeviceMenu(
        recorder::DeviceManager& devices, recorder::MediaDevice::Kind kind, QObject* parent = nullptr);

    QStringList rows() const;
    int checkedRow() const;
    QString symbol() const;
    QString unavailableText() const { return m_devices.unavailableText(m_kind); }

    // The row's device, or no device for "None".
    Q_INVOKABLE void choose(int row);

signals:
    void changed();

private:
    const QList<platform::CaptureDevice>& devices() const;
    const recorder::MediaDevice& chosen() const;

    recorder::DeviceManager& m_devices;
    const recorder::MediaDevice::Kind m_kind;
};

} // namespace tarnvik::app
