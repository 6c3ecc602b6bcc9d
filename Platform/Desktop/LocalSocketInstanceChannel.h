#pragma once

#include "Platform/Desktop/InstanceChannel.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tarnvik::platform {

// The instance channel as a local socket in the user's runtime folder ($XDG_RUNTIME_DIR, which only
// the user can enter). The running instance listens; a later launch connects and sends one message,
// {"open": [urls]} or {"reopen": true} on one line, and the running instance answers "ok". Only
// processes of the same user are heard, and a message longer than 64 KiB is dropped.
class LocalSocketInstanceChannel final : public InstanceChannel {
    Q_OBJECT

public:
    explicit LocalSocketInstanceChannel(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~LocalSocketInstanceChannel() override;

    static QString defaultSocketPath();
    static constexpr qsizetype maximumMessageBytes = 64 * 1024;

    Role claim(const QList<QUrl>& urls) override;

    static QByteArray encode(const QList<QUrl>& urls);

private:
    bool handOver(const QList<QUrl>& urls);
    void listen();
    void accept();
    void receive(QLocalSocket* socket);
    void deliver(const QByteArray& message);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace tarnvik::platform
