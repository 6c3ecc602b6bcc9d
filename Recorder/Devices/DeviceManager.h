#pragma once

#include "Platform/Capture/CaptureDeviceProvider.h"
#include "Recorder/Devices/MediaDevice.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace tarnvik::recorder {

// One owner's cameras and microphones: the ordered lists of usable devices and the current choice of
// each, kept consistent with its list after every change. A chosen device that goes away is replaced
// by the first listed one; a choice that is switched on and authorized but has no device gets the first
// listed one; a choice switched on with nothing to choose from is switched off. A choice that was on and
// lost its device because its list emptied (the device was pulled out, or the sound server went away for a
// moment) comes back, on, when that device is listed again, unless the owner changed the choice meanwhile.
//
// Every owner makes its own. It never asks for camera or microphone access: owners ask and store the
// answer in `isAuthorized`. Lives on the main thread, which never waits for the platform: the lists are
// asked for at creation and after every change the platform tells of, and published when the answer
// comes (at once from a platform that answers at once). Every assignment of the four properties is
// published, also of an unchanged value and also when the manager's own rules assign.
class DeviceManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tarnvik::recorder::MediaDevice camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(
        QList<tarnvik::platform::CaptureDevice> cameras READ cameras WRITE setCameras NOTIFY camerasChanged)
    Q_PROPERTY(tarnvik::recorder::MediaDevice microphone READ microphone WRITE setMicrophone NOTIFY
            microphoneChanged)
    Q_PROPERTY(QList<tarnvik::platform::CaptureDevice> microphones READ microphones WRITE setMicrophones
            NOTIFY microphonesChanged)
    Q_PROPERTY(bool canFlipCamera READ canFlipCamera NOTIFY camerasChanged)

public:
    // Finds the machine's cameras and microphones through the platform.
    explicit DeviceManager(QObject* parent = nullptr);
    // Finds them through the given providers (tests give fakes).
    DeviceManager(std::shared_ptr<platform::CaptureDeviceProvider> cameraProvider,
        std::shared_ptr<platform::CaptureDeviceProvider> microphoneProvider, QObject* parent = nullptr);
    ~DeviceManager() override;

    const MediaDevice& camera() const { return m_camera; }
    // Runs the change rule: a device coming or going switches the choice on or off, then the choice is
    // checked against the list.
    void setCamera(MediaDevice camera);
    const QList<platform::CaptureDevice>& cameras() const { return m_cameras; }
    void setCameras(QList<platform::CaptureDevice> cameras);

    const MediaDevice& microphone() const { return m_microphone; }
    void setMicrophone(MediaDevice microphone);
    const QList<platform::CaptureDevice>& microphones() const { return m_microphones; }
    void setMicrophones(QList<platform::CaptureDevice> microphones);

    Q_INVOKABLE void toggleCamera();
    Q_INVOKABLE void toggleMicrophone();
    // Chooses the device (or none) and switches the choice on exactly when a device is given.
    void updateCamera(std::optional<platform::CaptureDevice> device);
    void updateMicrophone(std::optional<platform::CaptureDevice> device);

    // Exactly two cameras, one facing front and one back.
    bool canFlipCamera() const;
    // Chooses the other of the two cameras; does nothing unless canFlipCamera().
    Q_INVOKABLE void flipCamera();

    // Why the cameras or the microphones cannot be listed, in words for the user (the platform's reason
    // after "Tarnvik can't list your cameras: "); empty while the latest listing succeeded.
    QString unavailableText(MediaDevice::Kind kind) const;

signals:
    void cameraChanged(const tarnvik::recorder::MediaDevice& camera);
    void camerasChanged(const QList<tarnvik::platform::CaptureDevice>& cameras);
    void microphoneChanged(const tarnvik::recorder::MediaDevice& microphone);
    void microphonesChanged(const QList<tarnvik::platform::CaptureDevice>& microphones);
    void unavailableTextChanged(tarnvik::recorder::MediaDevice::Kind kind);

private:
    struct Choice;
    static const Choice cameraChoice;
    static const Choice microphoneChoice;

    void assign(const Choice& choice, MediaDevice value);
    void assignDevices(const Choice& choice, QList<platform::CaptureDevice> devices);
    void toggle(const Choice& choice);
    void update(const Choice& choice, std::optional<platform::CaptureDevice> device);
    void checkActive(const Choice& choice);
    void restoreLost(const Choice& choice);
    QCoro::Task<> refresh(const Choice& choice);
    void refreshAll();
    void deviceConnected(const platform::CaptureDevice& device);
    void deviceDisconnected(const platform::CaptureDevice& device);
    std::optional<platform::CaptureDevice> otherCamera(const QList<platform::CaptureDevice>& cameras) const;

    MediaDevice m_camera {.kind = MediaDevice::Kind::camera};
    QList<platform::CaptureDevice> m_cameras;
    MediaDevice m_microphone {.kind = MediaDevice::Kind::microphone};
    QList<platform::CaptureDevice> m_microphones;
    // The device of a choice that was on when its list emptied; forgotten once the owner assigns.
    std::optional<platform::CaptureDevice> m_lostCamera;
    std::optional<platform::CaptureDevice> m_lostMicrophone;
    // Counts the listings asked for; only the latest one's answer is used.
    int m_cameraListings = 0;
    int m_microphoneListings = 0;
    QString m_camerasUnavailable;
    QString m_microphonesUnavailable;
    std::shared_ptr<platform::CaptureDeviceProvider> m_cameraProvider;
    std::shared_ptr<platform::CaptureDeviceProvider> m_microphoneProvider;
};

} // namespace tarnvik::recorder
