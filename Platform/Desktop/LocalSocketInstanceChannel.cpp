#include "Platform/Desktop/LocalSocketInstanceChannel.h"

#include "Platform/Desktop/DesktopError.h"
#include "Util/MainThread.h"

#include <QBasicTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarnvik::platform {

namespace {

// The lines that follow the message: the instance's answer and the launch's last word.
constexpr char instanceAnswer[] = "ok\n";
constexpr char launchDone[] = "done\n";
// How long the instance waits for a launch to finish its hand-over.
constexpr int launchTimeoutMs = 10'000;

bool isSameUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

DesktopError notAnswering(const QString& detail)
{
    return DesktopError(DesktopErrorKind::instanceNotAnswering,
        QStringLiteral("the running instance did not answer within %1 s (%2)")
            .arg(InstanceChannel::handOverTimeoutMs / 1000)
            .arg(detail));
}

// One launch's hand-over, as the instance sees it: the message, then the launch's "done".
class InstanceHandOver : public QObject {
public:
    InstanceHandOver(QLocalSocket* socket, std::function<void(const QByteArray&)> deliver)
        : QObject(socket), m_socket(*socket), m_deliver(std::move(deliver))
    {
        connect(socket, &QLocalSocket::readyRead, this, &InstanceHandOver::read);
        // A launch that never finishes is let go.
        m_timeout.start(launchTimeoutMs, this);
        read();
    }

private:
    void read()
    {
        while (m_socket.canReadLine()) {
            const QByteArray line = m_socket.readLine(maximumLineBytes());
            if (m_message.isEmpty()) {
                m_message = line;
                m_socket.write(instanceAnswer);
            } else {
                if (line == launchDone)
                    m_deliver(m_message);
                m_socket.disconnectFromServer();
                return;
            }
        }
        if (m_socket.bytesAvailable() > LocalSocketInstanceChannel::maximumMessageBytes)
            m_socket.abort();
    }

    void timerEvent(QTimerEvent*) override { m_socket.abort(); }

    static qint64 maximumLineBytes() { return LocalSocketInstanceChannel::maximumMessageBytes + 1; }

    QLocalSocket& m_socket;
    std::function<void(const QByteArray&)> m_deliver;
    QByteArray m_message;
    QBasicTimer m_timeout;
};

} // namespace

LocalSocketInstanceChannel::LocalSocketInstanceChannel(QString folder, QObject* parent)
    : InstanceChannel(parent), m_folder(std::move(folder))
{
}

LocalSocketInstanceChannel::~LocalSocketInstanceChannel()
{
    // The socket goes while the lock is still held, so that it cannot be a successor's.
    if (m_server) {
        QLocalServer* server = m_server;
        m_listener->sync([server] { delete server; });
        m_listener.reset();
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString LocalSocketInstanceChannel::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString LocalSocketInstanceChannel::lockPath() const
{
    return m_folder + QLatin1StringView("/com.tarnvik.desktop.lock");
}

QString LocalSocketInstanceChannel::socketPath() const
{
    return m_folder + QLatin1StringView("/com.tarnvik.desktop.instance");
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
    if (tryLock()) {
        listen();
        return Role::primary;
    }
    handOver(urls);
    return Role::secondary;
}

bool LocalSocketInstanceChannel::tryLock()
{
    if (m_lockFd < 0) {
        // Close-on-exec: a program this one starts (the browser, say) must not keep the lock after it.
        m_lockFd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lockFd < 0)
            throw DesktopError::unavailable(
                QStringLiteral("cannot open the instance lock %1: %2")
                    .arg(lockPath(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    while (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            throw DesktopError::unavailable(
                QStringLiteral("cannot take the instance lock %1: %2")
                    .arg(lockPath(), QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

void LocalSocketInstanceChannel::handOver(const QList<QUrl>& urls)
{
    // The instance drops a longer message unread: sending it would only wait for an answer that never comes.
    const QByteArray message = encode(urls);
    if (message.size() > maximumMessageBytes)
        throw DesktopError::handOverTooLong(message.size(), maximumMessageBytes);
    const QDeadlineTimer deadline(handOverTimeoutMs);
    QLocalSocket socket;
    // The instance may have taken the lock and not be listening yet: keep trying until the deadline.
    while (true) {
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            throw notAnswering(QStringLiteral("no connection: ") + socket.errorString());
        QThread::msleep(50);
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        throw notAnswering(QStringLiteral("the message was not taken: ") + socket.errorString());
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            throw notAnswering(QStringLiteral("no answer: ") + socket.errorString());
    }
    if (socket.readLine() != instanceAnswer)
        throw notAnswering(QStringLiteral("it answered something else"));
    socket.write(launchDone);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        throw notAnswering(QStringLiteral("the hand-over was not finished: ") + socket.errorString());
    socket.disconnectFromServer();
}

void LocalSocketInstanceChannel::listen()
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock holder listens, so a socket file found here is one an ended instance left.
    QLocalServer::removeServer(socketPath());
    if (!server->listen(socketPath()))
        throw DesktopError(DesktopErrorKind::instanceChannelFailed,
            QStringLiteral("cannot listen on %1 for later launches: %2")
                .arg(socketPath(), server->errorString()));
    // Launches are answered on a thread of their own: a launch must not give up on an instance whose
    // main thread is busy for a moment (building a window on a loaded machine takes seconds).
    m_listener = std::make_unique<util::SerialQueue>(QStringLiteral("com.tarnvik.desktop.instance-listener"));
    m_server = server.release();
    m_server->moveToThread(m_listener->context()->thread());
    QLocalServer* listening = m_server;
    connect(m_server, &QLocalServer::newConnection, m_server, [this, listening] { accept(*listening); });
}

void LocalSocketInstanceChannel::accept(QLocalServer& server)
{
    while (QLocalSocket* socket = server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!isSameUser(*socket)) {
            socket->abort();
            continue;
        }
        new InstanceHandOver(socket, [this](const QByteArray& message) {
            util::dispatchToMain(this, [this, message] { deliver(message); });
        });
    }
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
