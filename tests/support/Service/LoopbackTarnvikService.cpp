/*
 * Runs an OAuth and GraphQL service on FakeTarnvikService's HTTP server and keeps each endpoint's
 * behaviour and data in one shared State. The constructor routes each fixed path to State::answer.
 * That method first takes a fault queued through fail() and otherwise calls the endpoint's usual
 * handler; CreateBlob adds a PUT route for each new blob while the service runs. A sign-in goes
 * through signInPage (stores the code with its PKCE challenge), then token (takes and checks the
 * code, issues an access and a refresh token), then graphql calls carrying the bearer token;
 * revoke and expireAccessTokens turn tokens off. Handlers take State's mutex themselves, so answer
 * must be called without it, and each public method locks it around its own access.
 */
#include "tests/support/Service/LoopbackTarnvikService.h"

#include "Api/Digest/Hash.h"
#include "Api/Http/NetworkExchange.h"
#include "tests/support/Service/OperationDocuments.h"
#include "tests/support/Service/ServiceResponses.h"
#include "tests/support/Service/VariableDeclarations.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <QUuid>

#include <mutex>

namespace tarnvik::testing {

using Request = FakeTarnvikService::Request;
using Response = FakeTarnvikService::Response;
using Endpoint = LoopbackTarnvikService::Endpoint;
using namespace serviceresponses;

namespace {

// 32 hexadecimal digits from a random UUID, without braces or dashes, so codes, tokens and
// signatures differ between calls.
QString randomText()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// Values are fully decoded, so a percent-encoded redirect URI or verifier compares equal to the
// plain text it stands for.
QString formValue(const QUrlQuery& form, const QString& name)
{
    return form.queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

const QString LoopbackTarnvikService::clientID = QStringLiteral(TARNVIK_LOOPBACK_CLIENT_ID);
const QString LoopbackTarnvikService::clientSecret = QStringLiteral(TARNVIK_LOOPBACK_CLIENT_SECRET);

struct LoopbackTarnvikService::State {
    // What a code was issued for; both fields are checked again when the code is exchanged.
    struct Grant {
        QString codeChallenge;
        QString redirectUri;
    };
    // byteSize, checksum and contentType come from CreateBlob. uploaded becomes true at the first
    // accepted PUT and never goes back.
    struct Blob {
        qint64 byteSize = 0;
        QString checksum;
        QString contentType;
        bool uploaded = false;
    };

    mutable std::mutex mutex; // guards every member below
    QUrl baseUrl;
    FakeTarnvikService* http = nullptr;
    // Faults queued for each endpoint, used first in, first out, one per request.
    QMap<Endpoint, QList<Fault>> faults;
    QMap<QString, Grant> grants;
    QMap<QString, bool> accessTokens; // token → still accepted
    // Each refresh token works once; token() removes it when it is used.
    QSet<QString> refreshTokens;
    // Every access token in the order issued; its size gives the number in the next token.
    QStringList issued;
    QStringList revoked;
    QJsonObject viewer = defaultViewer();
    QJsonObject channel = defaultChannel();
    QStringList seriesNames;
    int seriesPageSize = 20;
    QMap<QString, Blob> blobs;
    QList<Upload> uploads;
    int videoCount = 0;
    // Scripted answers for each operation name, used before the usual answer and removed as they
    // are used.
    QMap<QString, QList<QJsonObject>> nextAnswers;
    // The exact request text each known operation must send.
    const QMap<QString, QString> documents = operationDocuments();

    // Locks and unlocks on its own, so the mutex is free again when answer calls a usual handler
    // that takes the same non-recursive mutex.
    std::optional<Fault> takeFault(Endpoint endpoint)
    {
        const std::lock_guard lock(mutex);
        QList<Fault>& queue = faults[endpoint];
        if (queue.isEmpty())
            return std::nullopt;
        return queue.takeFirst();
    }

    // The endpoint's scripted fault if one is due, else its usual answer.
    Response answer(Endpoint endpoint, const Request& request, Response (State::*usual)(const Request&))
    {
        const std::optional<Fault> fault = takeFault(endpoint);
        if (!fault)
            return (this->*usual)(request);
        // With status 0 the fault only changes how the usual answer is delivered. For example,
        // {delay 500 ms} gives the usual answer 500 ms late, while {status 503} replaces the
        // answer with its own body.
        Response response = fault->status != 0 ? Response {fault->status, fault->contentType, fault->body}
                                               : (this->*usual)(request);
        response.delay = fault->delay;
        response.dropConnection = fault->dropConnection;
        return response;
    }

    QJsonObject issueToken()
    {
        // The caller holds the lock. Both tokens of one issue share a number, for example
        // "access-1-…" and "refresh-1-…" for the first pair. The scope text matches oauthConfig's
        // scopes.
        const QString access = QStringLiteral("access-%1-%2").arg(issued.size() + 1).arg(randomText());
        const QString refresh = QStringLiteral("refresh-%1-%2").arg(issued.size() + 1).arg(randomText());
        issued.append(access);
        accessTokens.insert(access, true);
        refreshTokens.insert(refresh);
        return object(
            {{"access_token", access}, {"refresh_token", refresh}, {"token_type", QStringLiteral("Bearer")},
                {"scope", QStringLiteral("read write admin:read admin:write")}, {"expires_in", 7200},
                {"created_at", QDateTime::currentSecsSinceEpoch()}});
    }

    // The exchange of an old bearer token for a grant: the sign-in page's answer, for a request that
    // carries a token the service accepts and names a channel.
    Response authorize(const Request& request)
    {
        // The lock is held only for the token check and is released before signInPage, which takes
        // it again.
        const QString token = bearerToken(request);
        {
            const std::lock_guard lock(mutex);
            if (!accessTokens.value(token, false))
                return oauthError(401, "invalid_token");
        }
        if (QUrlQuery(request.query).queryItemValue(QStringLiteral("channel")).isEmpty())
            return oauthError(400, "invalid_request");
        return signInPage(request);
    }

    Response signInPage(const Request& request)
    {
        const QUrlQuery query(request.query);
        if (query.queryItemValue(QStringLiteral("client_id")) != clientID
            || query.queryItemValue(QStringLiteral("response_type")) != u"code"
            || query.queryItemValue(QStringLiteral("code_challenge_method")) != u"S256")
            return {400, "text/html", "<html><body>Unknown client</body></html>"};
        // Stored decoded, because token() compares it with the decoded form value.
        const QString redirectUri = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        const QString code = QStringLiteral("code-%1").arg(randomText());
        {
            const std::lock_guard lock(mutex);
            // The challenge is stored exactly as sent; the verifier is hashed and compared only at
            // the exchange.
            grants.insert(code, {query.queryItemValue(QStringLiteral("code_challenge")), redirectUri});
        }
        QUrl callback(redirectUri);
        QUrlQuery callbackQuery;
        callbackQuery.addQueryItem(QStringLiteral("code"), code);
        if (query.hasQueryItem(QStringLiteral("state")))
            callbackQuery.addQueryItem(
                QStringLiteral("state"), query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        callback.setQuery(callbackQuery);
        // The redirect goes in the Location header, encoded; the body is only for display.
        Response response {302, "text/html", "<html><body>Signed in</body></html>"};
        response.headers.append(QPair<QByteArray, QByteArray>("Location", callback.toEncoded()));
        return response;
    }

    Response token(const Request& request)
    {
        const QUrlQuery form(QString::fromUtf8(request.body));
        if (formValue(form, QStringLiteral("client_id")) != clientID
            || formValue(form, QStringLiteral("client_secret")) != clientSecret)
            return oauthError(401, "invalid_client");
        // The lock stays held until the end, because issueToken needs it and grants and
        // refreshTokens change here.
        const std::lock_guard lock(mutex);
        const QString grantType = formValue(form, QStringLiteral("grant_type"));
        if (grantType == u"authorization_code") {
            // take removes the code before the checks below, so a code can be exchanged at most
            // once, and a failed exchange uses it up too.
            const std::optional<Grant> grant = grants.contains(formValue(form, QStringLiteral("code")))
                ? std::optional(grants.take(formValue(form, QStringLiteral("code"))))
                : std::nullopt;
            // PKCE check: the base64url SHA-256 of the verifier must equal the challenge stored
            // from the sign-in page.
            const QString challenge = api::Hash::sha256(
                formValue(form, QStringLiteral("code_verifier")), api::Hash::Encoding::base64UrlSafe);
            if (!grant || grant->codeChallenge != challenge
                || grant->redirectUri != formValue(form, QStringLiteral("redirect_uri")))
                return oauthError(400, "invalid_grant");
            return json(200, issueToken());
        }
        if (grantType == u"refresh_token") {
            // remove fails for a token that is unknown or already used, so after a refresh the old
            // refresh token is refused.
            if (!refreshTokens.remove(formValue(form, QStringLiteral("refresh_token"))))
                return oauthError(400, "invalid_grant");
            return json(200, issueToken());
        }
        return oauthError(400, "unsupported_grant_type");
    }

    Response revoke(const Request& request)
    {
        // The expected Basic value is the base64 of "clientID:clientSecret".
        const QByteArray credentials = (clientID + u':' + clientSecret).toUtf8().toBase64();
        if (request.headers.value(QStringLiteral("authorization")).toUtf8() != "Basic " + credentials)
            return oauthError(401, "invalid_client");
        const QString token = formValue(QUrlQuery(QString::fromUtf8(request.body)), QStringLiteral("token"));
        const std::lock_guard lock(mutex);
        // Only a known token is marked refused. An unknown token still gets 200 and is still
        // listed as revoked, without being added as a key.
        if (accessTokens.contains(token))
            accessTokens.insert(token, false);
        revoked.append(token);
        return json(200, {});
    }

    Response graphql(const Request& request)
    {
        // Header names are looked up in lower case, as the server records them.
        if (request.headers.value(QStringLiteral("tarnvik-graphql-schema")) != u"application")
            return json(400, object({{"message", QStringLiteral("Tarnvik-GraphQL-Schema is missing")}}));
        const QString token = bearerToken(request);
        {
            const std::lock_guard lock(mutex);
            // An expired or unknown token gets 401 with a WWW-Authenticate header that names
            // invalid_token.
            if (!accessTokens.value(token, false)) {
                Response response = json(401, object({{"error", QStringLiteral("invalid_token")}}));
                response.headers.append(QPair<QByteArray, QByteArray>("WWW-Authenticate",
                    R"(Bearer realm="Tarnvik", error="invalid_token", error_description="The access token expired")"));
                return response;
            }
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString name = body.value(QStringLiteral("operationName")).toString();
        const QJsonObject variables = body.value(QStringLiteral("variables")).toObject();
        // The lock is taken again for the document checks; between the two locks, other requests
        // may change tokens.
        const std::lock_guard lock(mutex);
        // The query text must match the stored document character for character, not just name the
        // operation.
        if (!documents.contains(name)
            || body.value(QStringLiteral("query")).toString() != documents.value(name))
            return json(400, graphQLErrors(QStringLiteral("Unknown operation document")));
        // Variable problems are answered with status 200 and a GraphQL errors list.
        if (const std::optional<QString> problem =
                variablesProblem(documents.value(name), body.value(QStringLiteral("variables"))))
            return json(200, graphQLErrors(*problem));
        // A scripted answer is used only after the request has passed all the checks above.
        if (!nextAnswers.value(name).isEmpty())
            return json(200, nextAnswers[name].takeFirst());
        return operation(name, variables);
    }

    // The usual answer of an operation whose request passed the checks. Caller holds the lock.
    Response operation(const QString& name, const QJsonObject& variables)
    {
        if (name == u"Viewer")
            return graphQLData(object({{"viewer", viewer}, {"channel", channel}}));
        if (name == u"AllSeries")
            return allSeries(variables);
        if (name == u"CreateBlob")
            return createBlob(variables);
        if (name == u"CreateVideo" || name == u"UploadVideoToSeries")
            return createVideo(name, variables);
        if (name == u"RegisterDevice")
            return graphQLData(object({{"registerDevice",
                object({{"__typename", QStringLiteral("RegisterDevicePayload")},
                    {"device",
                        object({{"__typename", QStringLiteral("Device")}, {"id", QStringLiteral("device-1")},
                            {"name", variables.value(QStringLiteral("name"))},
                            {"platform", variables.value(QStringLiteral("platform"))},
                            {"token", variables.value(QStringLiteral("token"))}})},
                    {"errors", QJsonArray()}})}}));
        if (name == u"UnregisterDevice")
            return graphQLData(object({{"result",
                object({{"__typename", QStringLiteral("UnregisterDevicePayload")},
                    {"errors", QJsonArray()}})}}));
        // If an operation has no answer file, cannedAnswer returns an empty object, which becomes
        // a 500 here.
        const QJsonObject canned = cannedAnswer(name);
        if (canned.isEmpty())
            return json(500, graphQLErrors(QStringLiteral("No canned answer for ") + name));
        return json(200, canned);
    }

    // Caller holds the lock.
    Response allSeries(const QJsonObject& variables)
    {
        const QJsonValue after = variables.value(QStringLiteral("afterCursor"));
        // The cursor "page-N" gives N. For example, with 45 names, page size 20 and afterCursor
        // "page-2", i runs from 40 to 44, giving 5 nodes; 60 < 45 is false, so there is no next
        // page. With no cursor, page 0 returns names 0 to 19 with end cursor "page-1".
        const int page = after.isString() ? after.toString().section(u'-', 1).toInt() : 0;
        QJsonArray nodes;
        for (int i = page * seriesPageSize;
             i < std::min<qsizetype>(seriesNames.size(), (page + 1) * seriesPageSize); ++i) {
            nodes.append(series(i + 1, seriesNames[i]));
        }
        const bool hasNextPage = (page + 1) * seriesPageSize < seriesNames.size();
        return graphQLData(object({{"channel",
            object({{"__typename", QStringLiteral("Channel")},
                {"result",
                    object({{"__typename", QStringLiteral("SeriesConnection")},
                        {"totalCount", seriesNames.size()},
                        {"pageInfo", pageInfo(hasNextPage, QStringLiteral("page-%1").arg(page + 1))},
                        {"nodes", nodes}})}})}}));
    }

    // Caller holds the lock.
    Response createBlob(const QJsonObject& variables)
    {
        // Blobs are never removed, so numbering by count gives unique ids, "blob-1" first.
        const QString id = QStringLiteral("blob-%1").arg(blobs.size() + 1);
        blobs.insert(id,
            {qint64(variables.value(QStringLiteral("byteSize")).toDouble()),
                variables.value(QStringLiteral("checksum")).toString(),
                variables.value(QStringLiteral("contentType")).toString()});
        QUrl uploadUrl = baseUrl;
        uploadUrl.setPath(QStringLiteral("/upload/") + id);
        // The route is registered by path alone, so the random signature is sent along but never
        // checked.
        uploadUrl.setQuery(QStringLiteral("signature=") + randomText());
        const QJsonObject headers = object({{"Content-Type", variables.value(QStringLiteral("contentType"))},
            {"Content-MD5", variables.value(QStringLiteral("checksum"))}});
        // Registered while the lock is held but called later without it, through answer, so faults
        // queued for the upload endpoint apply.
        http->route(QStringLiteral("PUT"), uploadUrl.path(),
            [this, id](const Request& request) { return answer(Endpoint::upload, request, &State::upload); });
        // uploadHeaders is a compact JSON string, not an object.
        return graphQLData(object({{"initiateDirectVideoUpload",
            object({{"__typename", QStringLiteral("InitiateDirectVideoUploadPayload")}, {"uploadId", id},
                {"uploadHeaders", QString::fromUtf8(QJsonDocument(headers).toJson(QJsonDocument::Compact))},
                {"uploadUrl", QString::fromUtf8(uploadUrl.toEncoded())}, {"errors", QJsonArray()}})}}));
    }

    Response upload(const Request& request)
    {
        // The blob id is the last path segment, for example "/upload/blob-2" gives "blob-2".
        const QString id = request.path.section(u'/', -1);
        const std::lock_guard lock(mutex);
        Blob& blob = blobs[id];
        // A PUT is accepted only when both its byte count and its base64 MD5 match what CreateBlob
        // declared.
        const bool accepted = request.body.size() == blob.byteSize
            && api::Hash::md5(request.body, api::Hash::Encoding::base64) == blob.checksum;
        // A later failed PUT does not undo an earlier accepted one.
        blob.uploaded = blob.uploaded || accepted;
        // Every attempt is recorded, accepted or not, with the MD5 of the bytes actually received
        // in hexadecimal.
        uploads.append({id, request.headers, request.body.size(),
            api::Hash::md5(request.body, api::Hash::Encoding::hex), accepted});
        if (!accepted)
            return {400, "application/xml", "<Error><Code>BadDigest</Code></Error>"};
        return {200, "text/plain", ""};
    }

    // Caller holds the lock.
    Response createVideo(const QString& operationName, const QJsonObject& variables)
    {
        const bool toSeries = operationName == u"UploadVideoToSeries";
        const QString root =
            toSeries ? QStringLiteral("result") : QStringLiteral("createVideoFromDirectUpload");
        const QString payloadType = toSeries ? QStringLiteral("UploadVideoToSeriesPayload")
                                             : QStringLiteral("CreateVideoFromDirectUploadPayload");
        const QString blobId = variables.value(QStringLiteral("blobId")).toString();
        // An unknown blob id gives a default Blob whose uploaded is false, so it gets the same
        // validation error and a null video.
        if (!blobs.value(blobId).uploaded)
            return graphQLData(object({{root.toUtf8().constData(),
                object({{"__typename", payloadType}, {"video", QJsonValue::Null},
                    {"errors",
                        validationErrors(
                            QStringLiteral("The upload is not complete"), QStringLiteral("uploadId"))}})}}));
        // The count rises only when a video is made; the first one is "video-1".
        const QString id = QStringLiteral("video-%1").arg(++videoCount);
        QUrl url = baseUrl;
        const bool isGif = blobs.value(blobId).contentType == u"image/gif";
        url.setPath((isGif ? QStringLiteral("/gif/") : QStringLiteral("/v/")) + id);
        const QJsonValue title = variables.value(QStringLiteral("title"));
        // With no title string the video is called "Untitled"; with no visibility it is
        // "ON_CHANNEL".
        const QJsonObject video =
            videoObject(id, title.isString() ? title.toString() : QStringLiteral("Untitled"),
                variables.value(QStringLiteral("visibility")).toString(QStringLiteral("ON_CHANNEL")), url,
                viewer);
        return graphQLData(object({{root.toUtf8().constData(),
            object({{"__typename", payloadType}, {"video", video}, {"errors", QJsonArray()}})}}));
    }
};

// m_state is declared before m_http, so it is built first and destroyed last; State therefore
// outlives the server whose routes point at it.
LoopbackTarnvikService::LoopbackTarnvikService(int port) : m_state(std::make_shared<State>()), m_http(port)
{
    m_state->baseUrl = m_http.baseUrl();
    m_state->http = &m_http;
    State* state = m_state.get();
    // Builds a route handler that sends each request for an endpoint through answer with that
    // endpoint's usual handler.
    const auto endpoint = [state](Endpoint which, Response (State::*usual)(const Request&)) {
        return [state, which, usual](const Request& request) { return state->answer(which, request, usual); };
    };
    m_http.route(QStringLiteral("GET"), QStringLiteral("/oauth/channels"),
        endpoint(Endpoint::channels, &State::signInPage));
    m_http.route(QStringLiteral("GET"), QStringLiteral("/oauth/authorize"),
        endpoint(Endpoint::authorize, &State::authorize));
    m_http.route(
        QStringLiteral("POST"), QStringLiteral("/oauth/token"), endpoint(Endpoint::token, &State::token));
    m_http.route(
        QStringLiteral("POST"), QStringLiteral("/oauth/revoke"), endpoint(Endpoint::revoke, &State::revoke));
    m_http.route(
        QStringLiteral("POST"), QStringLiteral("/api/graphql"), endpoint(Endpoint::graphql, &State::graphql));
}

LoopbackTarnvikService::~LoopbackTarnvikService() = default;

QUrl LoopbackTarnvikService::baseUrl() const
{
    return m_http.baseUrl();
}

auth::Stage LoopbackTarnvikService::stage() const
{
    return auth::Stage {auth::Stage::Environment::local, baseUrl()};
}

api::OAuthConfig LoopbackTarnvikService::oauthConfig() const
{
    return stage().oauthConfig(clientID, clientSecret,
        {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("admin:read"),
            QStringLiteral("admin:write")});
}

// issueToken expects the lock to be held. The token lands in issued and accessTokens as if a code
// exchange had issued it.
api::OAuthToken LoopbackTarnvikService::grantToken()
{
    const std::lock_guard lock(m_state->mutex);
    return api::OAuthToken::fromTokenResponse(QJsonDocument(m_state->issueToken()).toJson());
}

void LoopbackTarnvikService::fail(Endpoint endpoint, Fault fault, int count)
{
    const std::lock_guard lock(m_state->mutex);
    // count copies of the fault are queued; a count of zero or less queues none.
    for (int i = 0; i < count; ++i)
        m_state->faults[endpoint].append(fault);
}

void LoopbackTarnvikService::answerNext(const QString& operationName, QJsonObject answer)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->nextAnswers[operationName].append(std::move(answer));
}

QJsonObject LoopbackTarnvikService::cannedAnswer(const QString& operationName)
{
    QFile file(QStringLiteral(TARNVIK_SERVICE_ANSWERS_DIR "/") + operationName + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void LoopbackTarnvikService::expireAccessTokens()
{
    const std::lock_guard lock(m_state->mutex);
    // Refresh tokens are left untouched, so a refresh grant still gets fresh access tokens.
    for (auto it = m_state->accessTokens.begin(); it != m_state->accessTokens.end(); ++it)
        it.value() = false;
}

void LoopbackTarnvikService::setViewer(QJsonObject viewer)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->viewer = std::move(viewer);
}

void LoopbackTarnvikService::setChannel(QJsonObject channel)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->channel = std::move(channel);
}

void LoopbackTarnvikService::setSeriesNames(QStringList names, int pageSize)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->seriesNames = std::move(names);
    m_state->seriesPageSize = pageSize;
}

// Each blob has its own upload path, so uploads are gathered by the "/upload/" prefix rather than
// by one path.
QList<Request> LoopbackTarnvikService::requests(Endpoint endpoint) const
{
    switch (endpoint) {
    case Endpoint::channels:
        return m_http.requests(QStringLiteral("/oauth/channels"));
    case Endpoint::authorize:
        return m_http.requests(QStringLiteral("/oauth/authorize"));
    case Endpoint::token:
        return m_http.requests(QStringLiteral("/oauth/token"));
    case Endpoint::revoke:
        return m_http.requests(QStringLiteral("/oauth/revoke"));
    case Endpoint::graphql:
        return m_http.requests(QStringLiteral("/api/graphql"));
    case Endpoint::upload:
        break;
    }
    QList<Request> uploads;
    for (const Request& request : m_http.requests()) {
        if (request.path.startsWith(QLatin1StringView("/upload/")))
            uploads.append(request);
    }
    return uploads;
}

QList<Request> LoopbackTarnvikService::operationRequests(const QString& operationName) const
{
    QList<Request> matching;
    for (const Request& request : requests(Endpoint::graphql)) {
        // A request matches by the operationName in its JSON body, whether or not it passed the
        // service's checks.
        if (QJsonDocument::fromJson(request.body).object().value(QStringLiteral("operationName")).toString()
            == operationName)
            matching.append(request);
    }
    return matching;
}

QString LoopbackTarnvikService::bearerToken(const Request& request)
{
    const QString authorization = request.headers.value(QStringLiteral("authorization"));
    // 7 is the length of "Bearer ". Any other scheme, or no header, gives an empty QString.
    return authorization.startsWith(QLatin1StringView("Bearer ")) ? authorization.mid(7) : QString();
}

QStringList LoopbackTarnvikService::issuedAccessTokens() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->issued;
}

QStringList LoopbackTarnvikService::revokedAccessTokens() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->revoked;
}

QList<LoopbackTarnvikService::Upload> LoopbackTarnvikService::uploads() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->uploads;
}

QCoro::Task<QUrl> LoopbackTarnvikService::visitSignInPage(QUrl pageUrl)
{
    // Uses the application's network access manager, which is why this must run on the main
    // thread.
    QNetworkReply* reply = api::networkAccessManager().get(api::serviceRequest(pageUrl));
    const api::NetworkOutcome outcome = co_await api::finished(reply);
    // If there is no response or the status is anything but 302, the result is an empty URL.
    if (!outcome.response || outcome.response->statusCode != 302)
        co_return QUrl();
    co_return QUrl::fromEncoded(outcome.response->headers.value(QStringLiteral("Location")).toUtf8());
}

} // namespace tarnvik::testing
