#include "Platform/Pulse/CAPlayThroughHost.h"

#include "Platform/Pulse/AudioLogging.h"

namespace tarnvik::platform {

namespace {

using namespace std::chrono_literals;

// A device made again (a new rate) is briefly absent: the rebuild waits for it as the engine waits for
// its devices, up to 100 times 20 ms.
constexpr int rebuildAttempts = 100;
constexpr auto rebuildPause = 20ms;

} // namespace

CAPlayThroughHost::CAPlayThroughHost(const QString& inputSourceName, const QString& outputSinkName)
    : m_inputSourceName(inputSourceName), m_outputSinkName(outputSinkName)
{
    // On the queue, so that a rebuild asked for while the engine is being built comes after it.
    try {
        m_listenerQueue->sync([this] { m_playThrough = build(); });
    } catch (...) {
        close();
        throw;
    }
}

CAPlayThroughHost::~CAPlayThroughHost()
{
    close();
}

void CAPlayThroughHost::close()
{
    m_listenerQueue->sync([this] {
        m_closing = true;
        m_playThrough.reset();
    });
    m_listenerQueue.reset();
}

std::unique_ptr<CAPlayThrough> CAPlayThroughHost::build()
{
    return std::make_unique<CAPlayThrough>(m_inputSourceName, m_outputSinkName, [this] { deviceLost(); });
}

void CAPlayThroughHost::start()
{
    m_listenerQueue->sync([this] {
        if (m_playThrough)
            m_playThrough->start();
    });
}

void CAPlayThroughHost::stop()
{
    m_listenerQueue->sync([this] {
        if (m_playThrough)
            m_playThrough->stop();
    });
}

bool CAPlayThroughHost::isRunning()
{
    return m_listenerQueue->sync([this] { return m_playThrough && m_playThrough->isRunning(); });
}

void CAPlayThroughHost::deviceLost()
{
    // Both streams may end at once; one rebuild serves both.
    if (!m_resetPending.exchange(true))
        m_listenerQueue->async([this] { reset(1); });
}

void CAPlayThroughHost::reset(int attempt)
{
    if (m_closing)
        return;
    m_resetPending.store(false);
    m_playThrough.reset();
    try {
        m_playThrough = build();
        m_playThrough->start();
        audioLogger().debug(
            QStringLiteral("[Playthrough rebuilt] %1 -> %2").arg(m_inputSourceName, m_outputSinkName));
    } catch (const SoundServerError& error) {
        m_playThrough.reset();
        if (attempt < rebuildAttempts) {
            m_listenerQueue->asyncAfter(rebuildPause, [this, attempt] { reset(attempt + 1); });
            return;
        }
        audioLogger().error(
            QStringLiteral("CAPlayThrough ERROR: Cannot Init CAPlayThrough: ") + error.message());
    }
}

} // namespace tarnvik::platform
