/*
 * Keeps the chosen camera and microphone consistent with the device lists that two platform
 * providers report. A Choice of member pointers describes each kind, so one set of private rules
 * serves both. Setters and toggles all go through assign, which publishes the value and then
 * re-applies the consistency rules to itself until the value settles. Lists arrive through
 * refresh, a coroutine started at construction and again whenever a provider reports a connection,
 * a disconnection or a new default. A device that vanishes while on, leaving no devices at all, is
 * remembered as lost and restored once it is listed again.
 */
#include "Recorder/Devices/DeviceManager.h"

#include "Platform/Integration/Integration.h"
#include "Recorder/Logging.h"
#include "Util/Error.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QPointer>

#include <algorithm>
#include <cstdio>

namespace tarnvik::recorder {

using platform::CaptureDevice;

// What tells the camera's rules from the microphone's: their fields, signals and texts.
struct DeviceManager::Choice {
    // Member pointers: each rule reads and writes the camera's or the microphone's fields through
    // this->*.
    MediaDevice DeviceManager::*value;
    QList<CaptureDevice> DeviceManager::*devices;
    std::optional<CaptureDevice> DeviceManager::*lost;
    std::shared_ptr<platform::CaptureDeviceProvider> DeviceManager::*provider;
    // Counts the refreshes started for this kind; refresh uses it to drop answers overtaken by a
    // newer refresh.
    int DeviceManager::*listings;
    QString DeviceManager::*unavailable;
    MediaDevice::Kind kind;
    void (DeviceManager::*changed)(const MediaDevice&);
    void (DeviceManager::*devicesChanged)(const QList<CaptureDevice>&);
    bool sortsByPosition; // cameras are ordered front, back, unspecified; microphones have no position
    const char* wentAwayText;
};

// Aggregate initialisation: the values must follow the field order of Choice exactly.
const DeviceManager::Choice DeviceManager::cameraChoice {&DeviceManager::m_camera, &DeviceManager::m_cameras,
    &DeviceManager::m_lostCamera, &DeviceManager::m_cameraProvider, &DeviceManager::m_cameraListings,
    &DeviceManager::m_camerasUnavailable, MediaDevice::Kind::camera, &DeviceManager::cameraChanged,
    &DeviceManager::camerasChanged, true, "active camera went away! "};

const DeviceManager::Choice DeviceManager::microphoneChoice {&DeviceManager::m_microphone,
    &DeviceManager::m_microphones, &DeviceManager::m_lostMicrophone, &DeviceManager::m_microphoneProvider,
    &DeviceManager::m_microphoneListings, &DeviceManager::m_microphonesUnavailable,
    MediaDevice::Kind::microphone, &DeviceManager::microphoneChanged, &DeviceManager::microphonesChanged,
    false, "active microphone went away! "};

namespace {

bool isSameDevice(const CaptureDevice& first, const CaptureDevice& second)
{
    // Devices match by id alone, whatever their name or position.
    return first.id == second.id;
}

bool contains(const QList<CaptureDevice>& devices, const CaptureDevice& device)
{
    return std::any_of(devices.begin(), devices.end(),
        [&](const CaptureDevice& each) { return isSameDevice(each, device); });
}

template <typename Key>
void sortStablyBy(QList<CaptureDevice>& devices, Key key)
{
    // stable_sort keeps the order of equal keys, so later sorts keep earlier ones as tie-breakers.
    std::stable_sort(devices.begin(), devices.end(),
        [&](const CaptureDevice& first, const CaptureDevice& second) { return key(first) < key(second); });
}

} // namespace

DeviceManager::DeviceManager(QObject* parent)
    : DeviceManager(platform::integration().makeCameraProvider(),
        platform::integration().makeMicrophoneProvider(), parent)
{
}

DeviceManager::DeviceManager(std::shared_ptr<platform::CaptureDeviceProvider> cameraProvider,
    std::shared_ptr<platform::CaptureDeviceProvider> microphoneProvider, QObject* parent)
    : QObject(parent), m_cameraProvider(std::move(cameraProvider)),
      m_microphoneProvider(std::move(microphoneProvider))
{
    refresh(cameraChoice);
    refresh(microphoneChoice);
    // Both providers feed the same slots, so any change on either side re-lists both kinds.
    for (const auto& provider : {m_cameraProvider, m_microphoneProvider}) {
        connect(provider.get(), &platform::CaptureDeviceProvider::deviceConnected, this,
            &DeviceManager::deviceConnected);
        connect(provider.get(), &platform::CaptureDeviceProvider::deviceDisconnected, this,
            &DeviceManager::deviceDisconnected);
        connect(provider.get(), &platform::CaptureDeviceProvider::defaultDeviceChanged, this,
            &DeviceManager::refreshAll);
    }
}

DeviceManager::~DeviceManager()
{
    util::printLine(QStringLiteral("*** deinit: Recorder.DeviceManager"));
}

void DeviceManager::setCamera(MediaDevice camera)
{
    // An explicit choice forgets a lost device, so that a reconnection cannot override it.
    m_lostCamera.reset();
    assign(cameraChoice, std::move(camera));
}

void DeviceManager::setCameras(QList<CaptureDevice> cameras)
{
    assignDevices(cameraChoice, std::move(cameras));
}

void DeviceManager::setMicrophone(MediaDevice microphone)
{
    m_lostMicrophone.reset();
    assign(microphoneChoice, std::move(microphone));
}

void DeviceManager::setMicrophones(QList<CaptureDevice> microphones)
{
    assignDevices(microphoneChoice, std::move(microphones));
}

void DeviceManager::toggleCamera()
{
    toggle(cameraChoice);
}

void DeviceManager::toggleMicrophone()
{
    toggle(microphoneChoice);
}

void DeviceManager::updateCamera(std::optional<CaptureDevice> device)
{
    update(cameraChoice, std::move(device));
}

void DeviceManager::updateMicrophone(std::optional<CaptureDevice> device)
{
    update(microphoneChoice, std::move(device));
}

void DeviceManager::toggle(const Choice& choice)
{
    (this->*choice.lost).reset();
    MediaDevice value = this->*choice.value;
    value.isOn = !value.isOn;
    assign(choice, std::move(value));
}

// Two changes, the device first and then whether it is on, as observers have always seen them.
void DeviceManager::update(const Choice& choice, std::optional<CaptureDevice> device)
{
    (this->*choice.lost).reset();
    // The choice ends up on exactly when a device is given; nullopt turns it off.
    const bool isOn = device.has_value();
    MediaDevice value = this->*choice.value;
    value.device = std::move(device);
    assign(choice, std::move(value));
    // The value is read again, because the first assign may have changed it through its own rules.
    value = this->*choice.value;
    value.isOn = isOn;
    assign(choice, std::move(value));
}

bool DeviceManager::canFlipCamera() const
{
    const auto facing = [&](util::DevicePosition position) {
        return std::any_of(m_cameras.begin(), m_cameras.end(),
            [&](const CaptureDevice& camera) { return camera.position == position; });
    };
    // Flipping needs exactly two cameras, one facing front and one facing back.
    return m_cameras.size() == 2 && facing(util::DevicePosition::front) && facing(util::DevicePosition::back);
}

void DeviceManager::flipCamera()
{
    if (!canFlipCamera())
        return;
    MediaDevice camera = m_camera;
    camera.device = otherCamera(m_cameras);
    setCamera(std::move(camera));
}

std::optional<CaptureDevice> DeviceManager::otherCamera(const QList<CaptureDevice>& cameras) const
{
    for (const CaptureDevice& camera : cameras) {
        // Returns the first camera that is not the current one, or the first camera when none is
        // chosen. With [front, back] and back chosen, it returns front.
        if (!m_camera.device || !isSameDevice(camera, *m_camera.device))
            return camera;
    }
    return std::nullopt;
}

void DeviceManager::assign(const Choice& choice, MediaDevice value)
{
    // Read before publishing, to detect a device appearing or disappearing through this
    // assignment.
    const bool previousHasDevice = (this->*choice.value).hasDevice();
    util::publish(this, this->*choice.value, std::move(value), choice.changed);
    // A device coming or going switches the choice on or off; that assignment runs this rule again
    // (and finds nothing more to do) before the check below.
    if (const MediaDevice& current = this->*choice.value; current.hasDevice() != previousHasDevice) {
        MediaDevice switched = current;
        switched.isOn = current.hasDevice();
        assign(choice, std::move(switched));
    }
    // Runs after every assignment, so each published value is checked against the current list.
    checkActive(choice);
}

void DeviceManager::assignDevices(const Choice& choice, QList<CaptureDevice> devices)
{
    util::publish(this, this->*choice.devices, std::move(devices), choice.devicesChanged);
    // Runs before checkActive, so a lost device that is listed again is chosen rather than the
    // first one listed.
    restoreLost(choice);
    checkActive(choice);
}

void DeviceManager::restoreLost(const Choice& choice)
{
    std::optional<CaptureDevice>& lost = this->*choice.lost;
    const QList<CaptureDevice>& devices = this->*choice.devices;
    // Restores only while no device is chosen; a device picked in the meantime wins.
    if (!lost || (this->*choice.value).device)
        return;
    const auto listed = std::find_if(
        devices.begin(), devices.end(), [&](const CaptureDevice& each) { return isSameDevice(each, *lost); });
    if (listed == devices.end())
        return;
    lost.reset();
    MediaDevice value = this->*choice.value;
    value.device = *listed;
    // The restored device is switched back on, since it was on when it was lost.
    value.isOn = true;
    assign(choice, std::move(value));
}

// The first step that applies is taken. Each assignment runs the change rule, and through it this check,
// again; the nesting ends once a value is consistent.
void DeviceManager::checkActive(const Choice& choice)
{
    const MediaDevice& current = this->*choice.value;
    const QList<CaptureDevice>& devices = this->*choice.devices;
    MediaDevice next = current;
    // Authorized and on, with nothing chosen but devices listed: take the first one, which
    // refresh's sorting puts as the default when there is one.
    if (current.isAuthorized && current.isOn && !current.device && !devices.isEmpty()) {
        next.device = devices.first();
    } else if (current.device && !contains(devices, *current.device)) {
        logger().debug(QString::fromUtf8(choice.wentAwayText) + current.device->description());
        // Remembered as lost only when the list emptied while the device was on. If other devices
        // remain, the first replaces it and nothing is remembered.
        if (devices.isEmpty() && current.isOn)
            this->*choice.lost = current.device;
        next.device = devices.isEmpty() ? std::nullopt : std::optional(devices.first());
    } else if (current.isOn && !current.device && devices.isEmpty()) {
        next.isOn = false;
    } else {
        // The value is consistent, which ends the recursion through assign.
        return;
    }
    assign(choice, std::move(next));
}

QCoro::Task<> DeviceManager::refresh(const Choice& choice)
{
    const QPointer<DeviceManager> self(this);
    // A numbered listing: an answer that arrives after a newer refresh began, or after the manager
    // is gone, is dropped.
    const int listing = ++(this->*choice.listings);
    platform::CaptureDeviceList answer;
    QString unavailable;
    try {
        answer = co_await (this->*choice.provider)->listDevices();
    } catch (const std::exception& error) {
        // A platform that cannot list its devices offers none, and says why.
        logger().error(error);
        // On failure, answer stays default-constructed, and the reason is kept for
        // unavailableText.
        unavailable = (choice.kind == MediaDevice::Kind::camera
                              ? QStringLiteral("Tarnvik can't list your cameras: ")
                              : QStringLiteral("Tarnvik can't list your microphones: "))
            + util::describe(error);
    }
    if (!self || listing != this->*choice.listings)
        co_return;
    if (unavailable != this->*choice.unavailable) {
        this->*choice.unavailable = unavailable;
        emit unavailableTextChanged(choice.kind);
    }
    QList<CaptureDevice>& devices = answer.devices;
    // Three stable sorts, least significant first: by position (cameras only), then by type, then
    // the default device first. The default therefore leads, and ties keep the earlier order.
    if (choice.sortsByPosition)
        sortStablyBy(
            devices, [](const CaptureDevice& device) { return util::sortPriority(device.position); });
    sortStablyBy(devices, [](const CaptureDevice& device) { return platform::sortPriority(device.type); });
    if (const std::optional<CaptureDevice>& defaultDevice = answer.defaultDevice) {
        sortStablyBy(devices,
            [&](const CaptureDevice& device) { return isSameDevice(device, *defaultDevice) ? 0 : 1; });
    }
    // An unchanged list assigns nothing and triggers none of the rules.
    if (devices == this->*choice.devices)
        co_return;
    assignDevices(choice, std::move(devices));
}

QString DeviceManager::unavailableText(MediaDevice::Kind kind) const
{
    // Empty while listing works.
    return kind == MediaDevice::Kind::camera ? m_camerasUnavailable : m_microphonesUnavailable;
}

void DeviceManager::refreshAll()
{
    refresh(cameraChoice);
    refresh(microphoneChoice);
}

void DeviceManager::deviceConnected(const CaptureDevice& device)
{
    logger().debug(QStringLiteral("Device was connected: ") + device.description());
    // The lists are not edited from the reported device; both kinds are listed again in full.
    refreshAll();
}

void DeviceManager::deviceDisconnected(const CaptureDevice& device)
{
    logger().debug(QStringLiteral("Device was disconnected: ") + device.description());
    refreshAll();
}

} // namespace tarnvik::recorder
