/*
 * Logging wrapper over CAPlayThroughHost: construction, destruction, start and stop each log a
 * line, and start, stop and isRunning forward to the host, whose listener queue runs them.
 */
#include "Platform/Pulse/PlayThrough.h"

#include "Platform/Pulse/AudioLogging.h"
#include "Platform/Pulse/CAPlayThroughHost.h"

namespace tarnvik::platform {

PlayThrough::PlayThrough(const QString& inputSourceName, const QString& outputSinkName)
{
    audioLogger().debug(QStringLiteral("[Playthrough init]"));
    try {
        m_host = std::make_unique<CAPlayThroughHost>(inputSourceName, outputSinkName);
    } catch (const SoundServerError& error) {
        audioLogger().error(
            QStringLiteral("CAPlayThrough ERROR: Cannot Init CAPlayThrough: ") + error.message());
        // Rethrown after logging, so the caller still fails; the host's own constructor has
        // already closed what it built.
        throw;
    }
}

PlayThrough::~PlayThrough()
{
    audioLogger().debug(QStringLiteral("[PlayThrough dealloc]"));
}

void PlayThrough::start()
{
    audioLogger().debug(QStringLiteral("[Playthrough start]"));
    m_host->start();
}

void PlayThrough::stop()
{
    audioLogger().debug(QStringLiteral("[Playthrough stop]"));
    m_host->stop();
}

bool PlayThrough::isRunning() const
{
    return m_host->isRunning();
}

} // namespace tarnvik::platform
