#pragma once

#include "Platform/Desktop/InstanceChannel.h"
#include "Util/SerialQueue.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLocalServer;

namespace tarnvik::platform {

// The instance channel in the user's runtime folder ($XDG_RUNTIME_DIR, which only the user can enter):
//   - the lock is an exclusive flock on "com.tarnvik.desktop.lock", held through a descriptor that
//     child processes do not inherit, so it goes with this process and only with it;
//   - the lock holder listens on the local socket "com.tarnvik.desktop.instance".
// A later launch that finds the lock taken connects and sends one line, {"open": [urls]} or
// {"reopen": true}; the instance answers "ok"; the launch answers "done" and ends. The instance acts on
// the message only after "done", so a launch that gave up waiting (and told its user so) leaves nothing
// behind for later. Only processes of the same user are heard, and a message longer than 64 KiB is dropped.
// The instance answers on a listener queue of its own, so a busy main thread does not turn launches
// away; the message reaches the channel, which lives on the main thread, as a signal.
class LocalSocketInstanceChannel final : public InstanceChannel {
    Q_OBJECT

public:
    explicit LocalSocketInstanceChannel(QString folder = defaultFolder(), QObject* parent = nullptr);
    // Stops listening, then gives the lock back.
    ~LocalSocketInstanceChannel() override;

    // The runtime folder; empty when the system has none for this user.
    static QString defaultFolder();
    static constexpr qsizetype maximumMessageBytes = maximumHandOverBytes;

    QString lockPath() const;
    QString socketPath() const;

    Role claim(const QList<QUrl>& urls) override;

    static QByteArray encode(const QList<QUrl>& urls);

private:
    // True when this process now holds the lock; false when another does.
    bool tryLock();
    void handOver(const QList<QUrl>& urls);
    void listen();
    // On the listener queue.
    void accept(QLocalServer& server);
    void deliver(const QByteArray& message);

    QString m_folder;
    int m_lockFd = -1;
    std::unique_ptr<util::SerialQueue> m_listener;
    // Lives on the listener queue, which deletes it.
    QLocalServer* m_server = nullptr;
};

} // namespace tarnvik::platform
