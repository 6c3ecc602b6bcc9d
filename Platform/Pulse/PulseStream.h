#pragma once

#include "Platform/Audio/AudioFormat.h"
#include "Platform/Pulse/PulseConnection.h"

#include <functional>
#include <memory>
#include <pulse/stream.h>

namespace tarnvik::platform {

// What record and playback streams share: a stream in our sample format on one connection, started
// paused, that can be started and stopped, and that tells when the server ends it.
class PulseStream {
public:
    // The server ended the stream (its device went away); runs on the connection's thread, lock held.
    using FailureHandler = std::function<void()>;

    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // From any thread but the connection's own; they wait for the server and throw when it refuses.
    void start();
    void stop();
    bool isRunning() const;

    // Takes the stream down: it waits for a callback under way (so not on the connection's thread), and no
    // callback runs after it returns; only the destructor may follow. Subclasses call it first thing in
    // their destructor, before the members their callbacks use are gone; an owner whose callbacks reach
    // the stream through its own pointer calls it before letting that pointer go.
    void close();

protected:
    PulseStream(std::shared_ptr<PulseConnection> connection, const QString& name, AudioFormat format,
        FailureHandler failed);
    ~PulseStream();

    // Lock held: waits until the server has set the stream up; throws, naming `what`, when it fails first.
    // A stream that was set up and ended at once counts as set up: its end goes to the failure handler,
    // which may therefore run before the subclass's constructor returns.
    void waitUntilReady(const PulseConnection::Lock& lock, const QString& what);

    const PulseConnection& connection() const { return *m_connection; }
    pa_stream* stream() const { return m_stream; }

private:
    static void stateChanged(pa_stream* stream, void* userdata);
    enum class Flow { running = 1, paused };
    void setFlow(Flow flow, const QString& what);

    std::shared_ptr<PulseConnection> m_connection;
    FailureHandler m_failed;
    pa_stream* m_stream = nullptr;
    // Lock held.
    bool m_wasReady = false;
    bool m_connected = false; // ready, and not yet ended by the server
};

} // namespace tarnvik::platform
