#pragma once

#include "Util/Error.h"

#include <functional>
#include <memory>

namespace tarnvik::api {

// Lets the caller of an operation stop waiting for it. A GraphQL request that has been sent still runs:
// when its result arrives, the awaiting task throws CancellationError instead of returning it. An upload
// in flight is stopped. Copies share one state. Main thread only.
class Cancellation {
public:
    Cancellation();

    // Marks the state cancelled and runs the handlers registered so far, once.
    void cancel() const;
    bool isCancelled() const;
    // Throws CancellationError when cancelled.
    void check() const;

    // Runs the handler at cancel(), or at once when already cancelled. Returns a handle that removes it.
    int onCancel(std::function<void()> handler) const;
    void removeHandler(int handle) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The task that waited was cancelled: its result, if any, was dropped.
class CancellationError : public util::Error {
public:
    CancellationError();
};

} // namespace tarnvik::api
