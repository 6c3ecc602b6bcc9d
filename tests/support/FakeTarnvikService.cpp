#include "tests/support/FakeTarnvikService.h"

#include <QStringList>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

// Ends the server's side of the connection from the given client port without an answer: the
// connection's socket is found among the process's descriptors by its two ends. cpp-httplib does not
// hand its handlers the socket, and a test needs a server that fails after it has read a request.
void dropConnection(int serverPort, int clientPort)
{
    for (int descriptor = 3; descriptor < 4096; ++descriptor) {
        sockaddr_in local {};
        sockaddr_in peer {};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
            || getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        if (local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort
            || ntohs(peer.sin_port) != clientPort || peer.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            continue;
        // A reset, not an orderly close: the client sees the connection fail, as with a crashed server.
        const linger abort {1, 0};
        setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        shutdown(descriptor, SHUT_RDWR);
        return;
    }
}

} // namespace

namespace tarnvik::testing {

struct FakeTarnvikService::Server {
    httplib::Server http;
    int port = 0;
    std::thread thread;
    std::atomic<qint64> uploadBytesPerSecond = 0;

    mutable std::mutex mutex; // guards routes and received
    QMap<QPair<QString, QString>, Handler> routes;
    QList<Request> received;

    void answer(const httplib::Request& in, httplib::Response& out)
    {
        Request request;
        request.method = QString::fromStdString(in.method);
        request.path = QString::fromStdString(in.path);
        const auto separator = in.target.find('?');
        if (separator != std::string::npos)
            request.query = QString::fromStdString(in.target.substr(separator + 1));
        for (const auto& [name, value] : in.headers)
            request.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        request.body = QByteArray::fromStdString(in.body);

        Handler handler;
        {
            const std::lock_guard lock(mutex);
            received.append(request);
            handler = routes.value({request.method, request.path});
        }
        const Response response = handler ? handler(request) : Response {404, "text/plain", "no such route"};
        if (response.delay.count() > 0)
            std::this_thread::sleep_for(response.delay);
        if (response.dropConnection) {
            dropConnection(port, in.remote_port);
            return;
        }
        out.status = response.status;
        for (const auto& [name, value] : response.headers)
            out.set_header(name.toStdString(), value.toStdString());
        out.set_content(response.body.toStdString(), response.contentType.toStdString());
    }
};

FakeTarnvikService::FakeTarnvikService(int port) : m_server(std::make_unique<Server>())
{
    Server& server = *m_server;
    // The server goes on writing to a connection it was told to drop; that must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const auto dispatch = [&server](
                              const httplib::Request& in, httplib::Response& out) { server.answer(in, out); };
    // One request per connection: a kept-alive one would hold the server's stop for its timeout.
    server.http.set_keep_alive_max_count(1);
    server.http.Get(".*", dispatch);
    server.http.Post(".*", dispatch);
    // Bodies of uploads are read piece by piece, so that they can be read slowly.
    server.http.Put(".*",
        [&server](
            const httplib::Request& in, httplib::Response& out, const httplib::ContentReader& readContent) {
            httplib::Request whole = in;
            const bool whollyRead = readContent([&](const char* data, size_t length) {
                whole.body.append(data, length);
                if (const qint64 rate = server.uploadBytesPerSecond; rate > 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(qint64(length) * 1'000'000 / rate));
                return true;
            });
            // A body the client broke off is no upload: a real host keeps nothing of it.
            if (!whollyRead) {
                out.status = 400;
                return;
            }
            server.answer(whole, out);
        });
    // A small receive window, so that a client sending faster than a throttled upload is read waits
    // instead of handing everything to the kernel at once.
    server.http.set_socket_options([](socket_t socket) {
        httplib::default_socket_options(socket);
        const int receiveBufferBytes = 16 * 1024;
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    });
    server.http.Delete(".*", dispatch);
    if (port == 0)
        server.port = server.http.bind_to_any_port("127.0.0.1");
    else if (server.http.bind_to_port("127.0.0.1", port))
        server.port = port;
    if (server.port <= 0)
        throw std::runtime_error("the fake Tarnvik service found no port to listen on");
    server.thread = std::thread([&server] { server.http.listen_after_bind(); });
    // Stopping works only once the accept loop runs.
    while (!server.http.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeTarnvikService::~FakeTarnvikService()
{
    m_server->http.stop();
    m_server->thread.join();
}

QUrl FakeTarnvikService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->port));
}

QUrl FakeTarnvikService::url(const QString& path) const
{
    QUrl result = baseUrl();
    result.setPath(path);
    return result;
}

void FakeTarnvikService::route(const QString& method, const QString& path, Handler handler)
{
    const std::lock_guard lock(m_server->mutex);
    m_server->routes.insert({method, path}, std::move(handler));
}

void FakeTarnvikService::throttleUploads(qint64 bytesPerSecond)
{
    m_server->uploadBytesPerSecond = bytesPerSecond;
}

void FakeTarnvikService::serve(const QString& method, const QString& path, Response response)
{
    route(method, path, [response](const Request&) { return response; });
}

QList<FakeTarnvikService::Request> FakeTarnvikService::requests() const
{
    const std::lock_guard lock(m_server->mutex);
    return m_server->received;
}

QList<FakeTarnvikService::Request> FakeTarnvikService::requests(const QString& path) const
{
    QList<Request> matching;
    for (const Request& request : requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

} // namespace tarnvik::testing
