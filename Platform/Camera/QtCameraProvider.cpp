/*
 * Lists Qt Multimedia's cameras on a serial queue of their own, follows their changes there, and
 * hands the results to the main thread. Follower owns the QMediaDevices object, which is created,
 * used and destroyed only by tasks of its queue. Its change signal re-lists the cameras and passes
 * them to a callback that the provider posts to the main thread. listDevices records its first
 * answer as the last reported list, and each later change is compared with that list to emit
 * connect, disconnect and default signals.
 */
#include "Platform/Camera/QtCameraProvider.h"

#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QPointer>

namespace tarnvik::platform {

namespace {

util::DevicePosition position(QCameraDevice::Position position)
{
    switch (position) {
    case QCameraDevice::FrontFace:
        return util::DevicePosition::front;
    case QCameraDevice::BackFace:
        return util::DevicePosition::back;
    case QCameraDevice::UnspecifiedPosition:
        break;
    }
    return util::DevicePosition::unspecified;
}

CaptureDevice captureDevice(const QCameraDevice& camera)
{
    // Video4Linux says nothing of whether a camera is built in (laptop cameras sit on USB too), so
    // the type stays unspecified and cameras keep the platform's order within a position.
    return {QString::fromUtf8(camera.id()), camera.description(), position(camera.position()),
        CaptureDeviceType::unspecified};
}

} // namespace

// Qt Multimedia's device list and its change signal, on the queue's thread.
class QtCameraProvider::Follower {
public:
    explicit Follower(std::function<void(const CaptureDeviceList&)> changed)
    {
        // Created inside a queue task so the object belongs to the queue's thread; the
        // connection's context is the queue's too, so the callback runs there.
        queue.async([this, changed = std::move(changed)] {
            m_mediaDevices = std::make_unique<QMediaDevices>();
            QObject::connect(m_mediaDevices.get(), &QMediaDevices::videoInputsChanged, queue.context(),
                [changed] { changed(cameras()); });
        });
    }

    ~Follower()
    {
        // sync waits until the object is gone on its own thread, before the queue member itself is
        // destroyed.
        queue.sync([this] { m_mediaDevices.reset(); });
    }

    static CaptureDeviceList cameras()
    {
        CaptureDeviceList list;
        for (const QCameraDevice& camera : QMediaDevices::videoInputs())
            list.devices.append(captureDevice(camera));
        if (const QCameraDevice camera = QMediaDevices::defaultVideoInput(); !camera.isNull())
            list.defaultDevice = captureDevice(camera);
        return list;
    }

    util::SerialQueue queue {QStringLiteral("com.tarnvik.desktop.cameras")};

private:
    std::unique_ptr<QMediaDevices> m_mediaDevices; // the queue only
};

QtCameraProvider::QtCameraProvider(QObject* parent) : CaptureDeviceProvider(parent)
{
    // The QPointer lets the posted callback notice that the provider was destroyed before the
    // callback ran.
    const QPointer<QtCameraProvider> self(this);
    m_follower = std::make_unique<Follower>([self](const CaptureDeviceList& cameras) {
        util::dispatchToMain([self, cameras] {
            if (self)
                self->camerasChanged(cameras);
        });
    });
}

QtCameraProvider::~QtCameraProvider() = default;

QCoro::Task<CaptureDeviceList> QtCameraProvider::listDevices()
{
    const QPointer<QtCameraProvider> self(this);
    const CaptureDeviceList cameras = co_await util::runOnQueue(m_follower->queue, &Follower::cameras);
    // The provider may be gone when the coroutine resumes. Only the first listing sets m_reported;
    // later listings leave the last reported list to camerasChanged.
    if (self && !self->m_reported)
        self->m_reported = cameras;
    co_return cameras;
}

void QtCameraProvider::camerasChanged(const CaptureDeviceList& cameras)
{
    // Before any listing there is nothing to compare, so previous equals cameras and no signals
    // follow.
    const CaptureDeviceList previous = std::exchange(m_reported, cameras).value_or(cameras);
    reportChanges(previous, cameras);
}

} // namespace tarnvik::platform
