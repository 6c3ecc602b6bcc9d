#pragma once

#include "Platform/Desktop/InstanceChannel.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tarnvik::testing {

class FakeInstanceChannel;

// The instance lock of one user, shared by the fake channels a test makes as the runtime folder is
// shared by processes. Any thread.
class FakeInstanceLock {
private:
    friend class FakeInstanceChannel;

    mutable std::mutex m_mutex;
    FakeInstanceChannel* m_holder = nullptr;
};

// An instance channel in memory: each object stands for one launch. The holder takes what later claims
// hand over on its own thread, while its loop turns; one that does not answer (a stopped
// process) makes them fail as the real channel does, and a holder that goes gives the lock back.
class FakeInstanceChannel final : public platform::InstanceChannel {
    Q_OBJECT

public:
    explicit FakeInstanceChannel(std::shared_ptr<FakeInstanceLock> lock, QObject* parent = nullptr);
    ~FakeInstanceChannel() override;

    Role claim(const QList<QUrl>& urls) override;

    // Whether this process, while it holds the lock, takes later launches.
    std::atomic<bool> answering = true;

private:
    std::shared_ptr<FakeInstanceLock> m_lock;
};

} // namespace tarnvik::testing
