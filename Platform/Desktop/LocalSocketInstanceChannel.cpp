#include "Platform/Desktop/LocalSocketInstanceChannel.h"

#include "Platform/Desktop/DesktopError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace tarnvik::platform {

namespace {

constexpr int handOverTimeoutMs = 3000;

bool isSameUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

LocalSocketInstanceChannel::LocalSocketInstanceChannel(QString socketPath, QObject* parent)
    : InstanceChannel(parent), m_socketPath(std::move(socketPath))
{
}

LocalSocketInstanceChannel::~LocalSocketInstanceChannel() = default;

QString LocalSocketInstanceChannel::defaultSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
        + QLatin1StringView("/com.tarnvik.desktop.instance");
}

QByteArray LocalSocketInstanceChannel::encode(const QList<QUrl>& urls)
{
    QJsonObject message;
    if (urls.isEmpty()) {
        message.insert(QStringLiteral("reopen"), true);
    } else {
        QJsonArray texts;
        for (const QUrl& url : urls)
            texts.append(url.toString(QUrl::FullyEncoded));
        message.insert(QStringLiteral("open"), texts);
    }
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
}

InstanceChannel::Role LocalSocketInstanceChannel::claim(const QList<QUrl>& urls)
{
    if (handOver(urls))
        return Role::secondary;
    listen();
    return Role::primary;
}

bool LocalSocketInstanceChannel::handOver(const QList<QUrl>& urls)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    socket.write(encode(urls));
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        throw DesktopError(DesktopErrorKind::instanceChannelFailed,
            QStringLiteral("the running instance did not take the message: %1").arg(socket.errorString()));
    // The answer tells that the message was read before this process goes.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(handOverTimeoutMs))
            throw DesktopError(DesktopErrorKind::instanceChannelFailed,
                QStringLiteral("the running instance did not answer: %1").arg(socket.errorString()));
    }
    return true;
}

void LocalSocketInstanceChannel::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left there is from an instance that ended without cleaning up.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        throw DesktopError(DesktopErrorKind::instanceChannelFailed,
            QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, m_server->errorString()));
    connect(m_server.get(), &QLocalServer::newConnection, this, &LocalSocketInstanceChannel::accept);
}

void LocalSocketInstanceChannel::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        receive(socket);
    }
}

void LocalSocketInstanceChannel::receive(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maximumMessageBytes)
            socket->abort();
        return;
    }
    const QByteArray message = socket->readLine(maximumMessageBytes + 1);
    socket->write("ok\n");
    socket->disconnectFromServer();
    deliver(message);
}

void LocalSocketInstanceChannel::deliver(const QByteArray& message)
{
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    if (object.value(QStringLiteral("reopen")).toBool()) {
        emit reopenRequested();
        return;
    }
    QList<QUrl> urls;
    for (const QJsonValue& text : object.value(QStringLiteral("open")).toArray()) {
        const QUrl url(text.toString(), QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    if (!urls.isEmpty())
        emit openUrlsRequested(urls);
}

} // namespace tarnvik::platform
