#pragma once

#include "Platform/Audio/CAPlayThrough.h"
#include "Util/SerialQueue.h"

#include <atomic>
#include <memory>

namespace tarnvik::platform {

// Owns the play-through engine and builds it anew, with the same two devices, whenever the server ends one
// of its streams: the input's format changed (its device was made again at another rate) or a device
// went away. The rebuild runs on the listener queue; every other use of the engine runs there too.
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
    std::unique_ptr<CAPlayThrough> build();

    QString m_inputSourceName;
    QString m_outputSinkName;
    std::atomic<bool> m_resetPending {false};
    // On the listener queue only, after construction.
    std::unique_ptr<CAPlayThrough> m_playThrough;
    bool m_closing = false;
    // Last: destroyed first, after the destructor has taken the engine down on it.
    util::SerialQueue m_listenerQueue {QStringLiteral("com.CAPlayThough.StreamListenerQueue")};
};

} // namespace tarnvik::platform
