#include "Platform/Pulse/PulseMicrophoneProvider.h"

#include <QPointer>
#include <QTimer>

namespace tarnvik::platform {

namespace {

using namespace std::chrono_literals;

// A server that restarts is back within moments; one that stays away is asked again less and less often.
constexpr auto firstRetryDelay = 200ms;
constexpr auto longestRetryDelay = 5s;

bool isMicrophone(const SourceInfo& source)
{
    return !source.isMonitor && source.isPluggedIn;
}

CaptureDevice microphone(const SourceInfo& source)
{
    // A microphone has no position.
    return {source.name, source.description, util::DevicePosition::unspecified, source.type};
}

} // namespace

PulseMicrophoneProvider::PulseMicrophoneProvider(QObject* parent)
    : CaptureDeviceProvider(parent), m_retryDelay(firstRetryDelay)
{
    // The listeners run on the connection's thread: they hand the news to this object on the main thread,
    // if it is still there. The pointer is made here, on the main thread; they only copy it.
    const QPointer<PulseMicrophoneProvider> self(this);
    m_requests = std::make_unique<SoundServerRequests>(
        [self](pa_subscription_event_type_t event, uint32_t) {
            const auto facility = pa_subscription_event_type_t(event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK);
            if (facility == PA_SUBSCRIPTION_EVENT_SOURCE || facility == PA_SUBSCRIPTION_EVENT_SERVER) {
                util::dispatchToMain([self] {
                    if (self)
                        self->scheduleRefresh();
                });
            }
        },
        [self] {
            util::dispatchToMain([self] {
                if (self)
                    self->serverLost();
            });
        });
}

PulseMicrophoneProvider::~PulseMicrophoneProvider() = default;

QCoro::Task<CaptureDeviceList> PulseMicrophoneProvider::listDevices()
{
    const QPointer<PulseMicrophoneProvider> self(this);
    try {
        CaptureDeviceList listing = co_await m_requests->ask(&microphones);
        if (self && !self->m_reported)
            self->m_reported = listing;
        co_return listing;
    } catch (const SoundServerError&) {
        if (self)
            self->serverLost();
        throw;
    }
}

CaptureDeviceList PulseMicrophoneProvider::microphones(SoundServer& server)
{
    CaptureDeviceList listing;
    for (const SourceInfo& source : server.sources()) {
        if (isMicrophone(source))
            listing.devices.append(microphone(source));
    }
    const QString defaultName = server.serverInfo().defaultSourceName;
    for (const CaptureDevice& device : listing.devices) {
        if (device.id == defaultName)
            listing.defaultDevice = device;
    }
    return listing;
}

// Events come in bursts (a device brings its source and its port): one listing at a time, and one more
// after it when anything happened meanwhile.
void PulseMicrophoneProvider::scheduleRefresh()
{
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    refresh();
}

QCoro::Task<> PulseMicrophoneProvider::refresh()
{
    const QPointer<PulseMicrophoneProvider> self(this);
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        CaptureDeviceList listing;
        bool answered = true;
        try {
            listing = co_await m_requests->ask(&microphones);
        } catch (const SoundServerError&) {
            answered = false;
        }
        if (!self)
            co_return;
        if (!answered) {
            m_refreshing = false;
            serverLost();
            co_return;
        }
        m_retryDelay = firstRetryDelay;
        const CaptureDeviceList previous = std::exchange(m_reported, listing).value_or(listing);
        reportChanges(previous, listing);
    } while (m_refreshAgain);
    m_refreshing = false;
}

void PulseMicrophoneProvider::serverLost()
{
    // Without the server no microphone can be recorded: each one reported is reported gone, and the
    // owner's next listing fails with the reason, which it logs.
    const CaptureDeviceList previous =
        std::exchange(m_reported, CaptureDeviceList {}).value_or(CaptureDeviceList {});
    reportChanges(previous, CaptureDeviceList {});
    if (std::exchange(m_retryPending, true))
        return;
    QTimer::singleShot(m_retryDelay, this, [this] {
        m_retryPending = false;
        scheduleRefresh();
    });
    m_retryDelay = std::min<std::chrono::milliseconds>(2 * m_retryDelay, longestRetryDelay);
}

} // namespace tarnvik::platform
