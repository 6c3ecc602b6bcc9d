/*
 * Implements every SoundServer operation by throwing, so callers get an unavailable error with the
 * reason given at construction instead of reaching a server.
 */
#include "Platform/Audio/NullSoundServer.h"

#include "Platform/Audio/SoundServerError.h"

namespace tarnvik::platform {

NullSoundServer::NullSoundServer(QString reason) : m_reason(std::move(reason))
{
}

SoundServerInfo NullSoundServer::serverInfo()
{
    // fail is noreturn, so methods that return a value need no return statement.
    fail();
}
std::optional<SinkInfo> NullSoundServer::findSink(const QString&)
{
    fail();
}
std::optional<SourceInfo> NullSoundServer::findSource(const QString&)
{
    fail();
}
QList<SourceInfo> NullSoundServer::sources()
{
    fail();
}
QList<ModuleInfo> NullSoundServer::modules()
{
    fail();
}
void NullSoundServer::setDefaultSink(const QString&)
{
    fail();
}
void NullSoundServer::restartSink(const QString&)
{
    fail();
}
uint32_t NullSoundServer::loadModule(const QString&, const QString&)
{
    fail();
}
void NullSoundServer::unloadModule(uint32_t)
{
    fail();
}

void NullSoundServer::fail() const
{
    // The unavailable kind lets callers tell this apart from a broken connection or a refused
    // request.
    throw SoundServerError(SoundServerErrorKind::unavailable, QStringLiteral("unavailable: ") + m_reason);
}

} // namespace tarnvik::platform
