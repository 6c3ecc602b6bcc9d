#pragma once

#include "Api/OAuth/OAuthConfig.h"
#include "Api/OAuth/OAuthToken.h"
#include "Auth/Stage.h"
#include "tests/support/FakeTarnvikService.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

namespace tarnvik::testing {

// The Tarnvik service as the client sees it, on the loopback address, with the checks the real one
// makes (an HTTP/1.1 server on its own threads, over FakeTarnvikService):
//
//   GET  /oauth/channels  the sign-in page: answers 302 to "tarnvik://auth?code=…&state=…" for its
//                         client, keeping the PKCE challenge and redirect URI with the code;
//   GET  /oauth/authorize the move of an old bearer token (the Authorization header) of a channel to a
//                         grant: the sign-in page's answer, for a token it accepts;
//   POST /oauth/token     the code exchange (client, redirect URI and PKCE verifier checked by computing
//                         the challenge again) and the refresh grant (refresh tokens rotate);
//   POST /oauth/revoke    revocation, for a client authenticated by its Basic header;
//   POST /api/graphql     the operations the client sends, by operationName, each with its bearer
//                         token, the schema header, exactly the operation's request document and the
//                         variables its document declares (VariableDeclarations.h); an expired or
//                         unknown token gets 401 with WWW-Authenticate: Bearer error="invalid_token".
//                         Sign-in and upload operations (Viewer, AllSeries, CreateBlob, CreateVideo,
//                         UploadVideoToSeries, RegisterDevice, UnregisterDevice) answer from the
//                         service's state; every other operation answers with its canned answer, the
//                         file tests/Api/data/<operationName>.json;
//   PUT  /upload/<id>     the bytes of a blob created through CreateBlob, checked against its byte
//                         count and MD5; every header field of the request is kept.
// A video made of a GIF blob (content type image/gif) has its page under /gif/, any other under /v/.
//
// Any endpoint can be told to fail its next requests: a status (with any body, JSON or not), a
// dropped connection, a delay. The state is guarded by one lock; any thread may call.
class LoopbackTarnvikService {
public:
    enum class Endpoint { channels = 1, authorize, token, revoke, graphql, upload };

    // What the next requests of an endpoint get instead of their usual answer. A delay alone delays the
    // usual answer; the request is recorded in every case.
    struct Fault {
        int status = 0;
        QByteArray body = {};
        QByteArray contentType = "application/json";
        bool dropConnection = false;
        std::chrono::milliseconds delay {0};
    };

    // An upload as the upload host received it.
    struct Upload {
        QString blobId;
        // Names in lower case, as received.
        QMap<QString, QString> headers;
        qint64 byteCount = 0;
        // The MD5 of the bytes received, in lowercase hexadecimal.
        QString md5;
        bool accepted = false;
    };

    // Port 0: a free one.
    explicit LoopbackTarnvikService(int port = 0);
    ~LoopbackTarnvikService();

    LoopbackTarnvikService(const LoopbackTarnvikService&) = delete;
    LoopbackTarnvikService& operator=(const LoopbackTarnvikService&) = delete;

    // The OAuth client the service knows, 48 lowercase hexadecimal digits each: the build's client of the
    // local stage (TARNVIK_LOCAL_OAUTH_CLIENT_ID and TARNVIK_LOCAL_OAUTH_CLIENT_SECRET).
    static const QString clientID;
    static const QString clientSecret;

    QUrl baseUrl() const;
    // The local stage on this service, and its OAuth settings for the client above with the
    // application's scopes.
    auth::Stage stage() const;
    api::OAuthConfig oauthConfig() const;

    // A token the service accepts, as if a sign-in had just been made.
    api::OAuthToken grantToken();

    // The next `count` requests of the endpoint get the fault.
    void fail(Endpoint endpoint, Fault fault, int count = 1);
    // The next request of the operation that passes the service's checks gets this answer (the whole
    // JSON object, {"data": …}) instead of its usual one.
    void answerNext(const QString& operationName, QJsonObject answer);
    // The canned answer of an operation, as the service sends it; an empty object when it has none.
    static QJsonObject cannedAnswer(const QString& operationName);
    // Uploads are read at this many bytes a second from now on (0: at once).
    void throttleUploads(qint64 bytesPerSecond) { m_http.throttleUploads(bytesPerSecond); }
    // Every access token issued so far is refused as expired from now on; refresh tokens stay valid.
    void expireAccessTokens();

    // The answer of the Viewer query: the "viewer" and "channel" objects as the service sends them.
    void setViewer(QJsonObject viewer);
    void setChannel(QJsonObject channel);
    // The channel's series, one page of them per AllSeries request (`pageSize` each).
    void setSeriesNames(QStringList names, int pageSize);

    // Every request the endpoint received, in order.
    QList<FakeTarnvikService::Request> requests(Endpoint endpoint) const;
    // The GraphQL requests of one operation, and the access token each carried.
    QList<FakeTarnvikService::Request> operationRequests(const QString& operationName) const;
    static QString bearerToken(const FakeTarnvikService::Request& request);
    // The access tokens the service has issued, in order, and those revoked.
    QStringList issuedAccessTokens() const;
    QStringList revokedAccessTokens() const;
    QList<Upload> uploads() const;

    // Opens the sign-in page as the user's browser does and returns where it redirects: the callback
    // URL the program receives. An empty URL when the page answered with no redirect. Main thread.
    static QCoro::Task<QUrl> visitSignInPage(QUrl pageUrl);

private:
    struct State;
    std::shared_ptr<State> m_state;
    FakeTarnvikService m_http;
};

} // namespace tarnvik::testing
