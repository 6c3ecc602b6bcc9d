#include "Tarnvik/Shell/DeviceMediaAccess.h"

#include "Platform/Audio/SoundServer.h"
#include "Platform/Integration/Integration.h"
#include "Recorder/Devices/DeviceManager.h"
#include "Tarnvik/Logging.h"
#include "Util/Error.h"
#include "Util/MainThread.h"

#include <QCoro/QCoroSignal>
#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace tarnvik::app {

namespace {

using platform::CaptureDevice;
using recorder::DeviceManager;

// A camera's device node is opened as capture opens it and closed at once, before any capture starts.
// A camera the platform does not name by its node counts as it is listed.
bool anyCameraOpens(const QList<CaptureDevice>& cameras)
{
    for (const CaptureDevice& camera : cameras) {
        if (!camera.id.startsWith(u'/'))
            return true;
        const int fd = ::open(QFile::encodeName(camera.id).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

bool screenCaptureAvailable()
{
    try {
        return !platform::integration().displayList()->displays().isEmpty();
    } catch (const std::exception& error) {
        logger().debug(QStringLiteral("screen capture: ") + util::describe(error));
        return false;
    }
}

// Device lists may still be on their way from the device manager's platform; an empty one is waited
// for until the deadline.
template <typename Signal>
QCoro::Task<> waitForDevices(DeviceManager& devices,
    const QList<CaptureDevice>& (DeviceManager::*list)() const, Signal changed, QDeadlineTimer deadline)
{
    while ((devices.*list)().isEmpty() && !deadline.hasExpired())
        co_await qCoro(&devices, changed, std::chrono::milliseconds(deadline.remainingTime()));
}

// Lists the cameras once, which loads the camera stack on the provider's own queue. Runs by itself.
QCoro::Task<> warmUpCameras()
{
    const std::shared_ptr<platform::CaptureDeviceProvider> cameras =
        platform::integration().makeCameraProvider();
    try {
        co_await cameras->listDevices();
    } catch (const std::exception& error) {
        logger().debug(QStringLiteral("warming up the cameras: ") + util::describe(error));
    }
}

} // namespace

MediaAccess::~MediaAccess() = default;

DeviceMediaAccess::DeviceMediaAccess(
    DeviceManagerFactory makeDeviceManager, std::chrono::milliseconds listingTimeout)
    : m_makeDeviceManager(
        makeDeviceManager ? std::move(makeDeviceManager) : [] { return std::make_unique<DeviceManager>(); }),
      m_listingTimeout(listingTimeout)
{
}

void DeviceMediaAccess::warmUpCaptureDevices()
{
    auto warmUpMicrophones = [] {
        try {
            platform::integration().soundServer()->serverInfo();
        } catch (const std::exception& error) {
            logger().debug(QStringLiteral("warming up the microphones: ") + util::describe(error));
        }
    };
    util::runInBackground(std::move(warmUpMicrophones));
    warmUpCameras();
}

QCoro::Task<MediaAccessStatus> DeviceMediaAccess::checkAccess()
{
    const std::unique_ptr<DeviceManager> devices = m_makeDeviceManager();
    const QDeadlineTimer deadline(m_listingTimeout);
    co_await waitForDevices(*devices, &DeviceManager::cameras, &DeviceManager::camerasChanged, deadline);
    co_await waitForDevices(
        *devices, &DeviceManager::microphones, &DeviceManager::microphonesChanged, deadline);

    MediaAccessStatus status;
    status.microphone = !devices->microphones().isEmpty();
    auto cameraOpens = [cameras = devices->cameras()] { return anyCameraOpens(cameras); };
    status.camera = co_await util::runInBackground(std::move(cameraOpens));
    status.screenCapture = co_await util::runInBackground(&screenCaptureAvailable);
    co_return status;
}

} // namespace tarnvik::app
