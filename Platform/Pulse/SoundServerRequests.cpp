/*
 * Holds the queue's PulseSoundServer, made on first need and made again when the connection has
 * broken. The event listeners are registered on each new connection and removed when it is
 * dropped. The destructor detaches on the queue, after the requests already queued.
 */
#include "Platform/Pulse/SoundServerRequests.h"

namespace tarnvik::platform {

SoundServerRequests::SoundServerRequests(
    PulseConnection::EventListener events, PulseConnection::LostListener lost)
    : m_events(std::move(events)), m_lost(std::move(lost))
{
}

SoundServerRequests::~SoundServerRequests()
{
    // After the requests queued: the connection goes on the queue, as it was used there.
    m_queue.sync([this] { detach(); });
}

PulseSoundServer& SoundServerRequests::server()
{
    if (m_server) {
        const PulseConnection& connection = *m_server->connection();
        const auto lock = connection.lock();
        // Checked under the connection's own lock, as its thread may be marking it broken.
        if (connection.isConnected())
            return *m_server;
    }
    // Removes the listener from the broken connection before it is let go.
    detach();
    std::shared_ptr<PulseConnection> connection = PulseConnection::shared();
    // The id is kept so that detach can remove this listener later.
    m_listener = connection->addEventListener(m_events, m_lost);
    m_server = std::make_unique<PulseSoundServer>(std::move(connection));
    return *m_server;
}

void SoundServerRequests::detach()
{
    if (m_server)
        m_server->connection()->removeEventListener(m_listener);
    m_server.reset();
}

} // namespace tarnvik::platform
