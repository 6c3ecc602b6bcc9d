#pragma once

#include "Platform/Pulse/CAPlayThrough.h"
#include "Util/SerialQueue.h"

#include <atomic>
#include <memory>

namespace tarnvik::platform {

// Owns the play-through engine and builds it anew, with the same two devices, whenever the server ends one
// of its streams: the input's format changed (its device was made again at another rate) or a device
// went away. Every use of the engine runs on the listener queue: building it, the rebuilds, start and stop.
class CAPlayThroughHost {
public:
    // Builds the engine, paused; throws SoundServerError when it cannot.
    CAPlayThroughHost(const QString& inputSourceName, const QString& outputSinkName);
    ~CAPlayThroughHost();

    CAPlayThroughHost(const CAPlayThroughHost&) = delete;
    CAPlayThroughHost& operator=(const CAPlayThroughHost&) = delete;

    void start();
    void stop();
    bool isRunning();

private:
    void deviceLost(); // any thread
    void reset(int attempt); // listener queue
    std::unique_ptr<CAPlayThrough> build(); // listener queue
    // Takes the engine down and ends the queue, after the rebuilds queued (which find the host closing).
    void close();

    // Made first: the engine calls back into it (deviceLost) from the moment its streams exist.
    std::unique_ptr<util::SerialQueue> m_listenerQueue =
        std::make_unique<util::SerialQueue>(QStringLiteral("com.CAPlayThough.StreamListenerQueue"));
    QString m_inputSourceName;
    QString m_outputSinkName;
    std::atomic<bool> m_resetPending {false};
    // On the listener queue only.
    std::unique_ptr<CAPlayThrough> m_playThrough;
    bool m_closing = false;
};

} // namespace tarnvik::platform
