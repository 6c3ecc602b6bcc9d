#pragma once

#include "Platform/Pulse/PulseSoundServer.h"
#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

#include <type_traits>

namespace tarnvik::platform {

// The main thread's way to the sound server, which it never waits on: each request runs on this object's
// queue, where it may wait for the server (never longer than PulseConnection::answerTimeout), and its
// result or error comes back to the main thread. The queue connects on first need, and again after the
// connection broke; the connection's events go to the listeners given here.
//
// Made and dropped on the main thread; dropping it waits for the request under way, if any (its end is
// bounded by the answer timeout), and the requests still queued, which are answered with what the server
// says. Their callers must check, once resumed, that the object they belong to is still there.
class SoundServerRequests {
public:
    // The listeners run on the connection's thread, as PulseConnection describes.
    SoundServerRequests(PulseConnection::EventListener events, PulseConnection::LostListener lost);
    ~SoundServerRequests();

    SoundServerRequests(const SoundServerRequests&) = delete;
    SoundServerRequests& operator=(const SoundServerRequests&) = delete;

    // Runs `request(server)` on the queue and resumes the caller on the main thread with its result, or
    // rethrows its error there. Throws SoundServerError when no connection can be made.
    template <typename Request>
    QCoro::Task<std::invoke_result_t<Request, PulseSoundServer&>> ask(Request request)
    {
        // Holds `this`: dropping the object ends the queue, and so the work, first.
        return util::runOnQueue(m_queue, [this, request] { return request(server()); });
    }

private:
    PulseSoundServer& server(); // the queue only
    void detach(); // the queue only, or after it has ended

    PulseConnection::EventListener m_events;
    PulseConnection::LostListener m_lost;
    // The queue only.
    std::unique_ptr<PulseSoundServer> m_server;
    int m_listener = 0;
    // Last, so that it has ended before the connection goes.
    util::SerialQueue m_queue {QStringLiteral("com.tarnvik.desktop.sound-server.requests")};
};

} // namespace tarnvik::platform
