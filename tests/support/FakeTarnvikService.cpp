#include "tests/support/FakeTarnvikService.h"

#include <QStringList>

#include <httplib.h>
#include <mutex>
#include <thread>

namespace tarnvik::testing {

struct FakeTarnvikService::Server {
    httplib::Server http;
    int port = 0;
    std::thread thread;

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
        out.status = response.status;
        out.set_content(response.body.toStdString(), response.contentType.toStdString());
    }
};

FakeTarnvikService::FakeTarnvikService() : m_server(std::make_unique<Server>())
{
    Server& server = *m_server;
    const auto dispatch = [&server](
                              const httplib::Request& in, httplib::Response& out) { server.answer(in, out); };
    // One request per connection: a kept-alive one would hold the server's stop for its timeout.
    server.http.set_keep_alive_max_count(1);
    server.http.Get(".*", dispatch);
    server.http.Post(".*", dispatch);
    server.http.Put(".*", dispatch);
    server.http.Delete(".*", dispatch);
    server.port = server.http.bind_to_any_port("127.0.0.1");
    if (server.port <= 0)
        throw std::runtime_error("the fake Tarnvik service found no free port");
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
