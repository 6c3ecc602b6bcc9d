#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace tarnvik::testing {

// A stand-in for the Tarnvik service and its file hosts: an HTTP/1.1 server on the loopback address,
// on a free port (or a given one), answering from its own threads. Tests give it routes (a method and
// an exact path, each with a handler or a fixed response) and read back the requests it received.
// Unknown paths answer 404. A response can come late, or not at all: the connection is dropped after
// the request was read, as a server that fails half-way does. The service's own endpoints (OAuth,
// GraphQL, uploads) are in Service/LoopbackTarnvikService.h.
class FakeTarnvikService {
public:
    struct Request {
        QString method;
        QString path;
        // The query as sent, without "?".
        QString query;
        QMap<QString, QString> headers;
        QByteArray body;
    };

    struct Response {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // Further header fields ("Location", "WWW-Authenticate").
        QList<QPair<QByteArray, QByteArray>> headers = {};
        // Waited before answering, on the server's thread.
        std::chrono::milliseconds delay {0};
        // Closes the connection without an answer (after the delay).
        bool dropConnection = false;
    };

    // Called on one of the server's threads; must not touch the test's Qt objects.
    using Handler = std::function<Response(const Request& request)>;

    // Port 0: a free one.
    explicit FakeTarnvikService(int port = 0);
    ~FakeTarnvikService();

    FakeTarnvikService(const FakeTarnvikService&) = delete;
    FakeTarnvikService& operator=(const FakeTarnvikService&) = delete;

    // "http://127.0.0.1:<port>".
    QUrl baseUrl() const;
    // The base URL with the path ("/release/appcast.xml").
    QUrl url(const QString& path) const;

    // Answers every request of the method to the path; a later route for the same pair replaces it.
    void route(const QString& method, const QString& path, Handler handler);
    void serve(const QString& method, const QString& path, Response response);

    // From now on the bodies of PUT requests are read at this many bytes a second (0: at once), as an
    // upload host on a slow line takes them: the client's progress moves while it sends. Any thread.
    void throttleUploads(qint64 bytesPerSecond);

    // Every request so far, in the order received. Any thread.
    QList<Request> requests() const;
    QList<Request> requests(const QString& path) const;

private:
    struct Server;
    std::unique_ptr<Server> m_server;
};

} // namespace tarnvik::testing
