#pragma once

#include "Api/Client/APIClientDelegate.h"
#include "Api/Core/APIError.h"
#include "Api/Core/Cancellation.h"
#include "Api/GraphQL/Operation.h"
#include "Api/GraphQL/ResponseChecker.h"
#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/DirectUpload.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Series.h"
#include "Api/Models/Video.h"
#include "Api/Models/VideoUploadForm.h"
#include "Api/Models/ViewerChannel.h"
#include "Api/OAuth/OAuthConfig.h"
#include "Api/OAuth/OAuthToken.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <memory>

namespace tarnvik::api {

class RequestChain;
class TokenProvider;

// The typed client of the service's GraphQL API for one session: every operation is an asynchronous
// member that returns a model or throws. It owns the token provider that refreshes its token, and sends
// each operation through the request chain (RequestChain.h). Each request is logged before and after,
// with its time; a failure is logged once, at error level, and thrown as an APIError (or, when the
// caller cancelled while it waited, CancellationError).
//
// Main thread only: its operations are called and resume there. A request that is under way when the
// client is destroyed still ends and resumes its caller.
class APIClient : public QObject {
    Q_OBJECT

public:
    APIClient(QUrl endpointUrl, OAuthToken oauthToken, OAuthConfig oauthConfig, QString userAgent);
    ~APIClient() override;

    // Not owned; it must outlive the client or be unset first. The session that owns the client is its
    // delegate.
    APIClientDelegate* delegate() const { return m_delegate; }
    void setDelegate(APIClientDelegate* delegate) { m_delegate = delegate; }

    const QUrl& endpointUrl() const { return m_endpointUrl; }
    const QString& userAgent() const { return m_userAgent; }
    TokenProvider& tokenProvider() const { return *m_tokenProvider; }

    // Who the signed-in user is and which channel the session belongs to; both or a failure.
    QCoro::Task<ViewerChannel> fetchViewer(Cancellation cancellation = {});

    // Tells the service which push-notification token is to receive the user's notifications, or
    // which no longer is. A payload error throws mutationError; no payload counts as done.
    QCoro::Task<> registerDevice(
        QString name, graphql::DevicePlatform platform, QString token, Cancellation cancellation = {});
    QCoro::Task<> unregisterDevice(QString token, Cancellation cancellation = {});

    // An upload slot for a file of this name, type, size and checksum (its MD5 in Base64): where and
    // with which header fields to PUT its bytes. A payload error throws mutationError; no payload, or a
    // slot without identifier, usable URL or header fields, invalidResponse.
    QCoro::Task<DirectUpload> createBlob(QString filename, QString contentType, qint64 byteSize,
        QString checksum, Cancellation cancellation = {});

    // The video made of an uploaded blob: unpublished (link only) with the title; into a series; or as
    // the upload form describes it. A payload error throws mutationError (a video beside it is not
    // returned); no payload or no video, invalidResponse.
    QCoro::Task<Video> createUnpublishedVideo(QString blobId, QString title, Cancellation cancellation = {});
    QCoro::Task<Video> uploadVideoToSeries(QString blobId, QString seriesId, Cancellation cancellation = {});
    QCoro::Task<Video> createVideo(QString blobId, VideoUploadForm form, Cancellation cancellation = {});

    // One page of the channel's series: the first without a cursor, else the page after the `endCursor`
    // of the one before. A channel without its series list throws invalidResponse.
    QCoro::Task<PaginatedCollection<Series>> fetchAllSeries(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});

    // The runners every operation goes through: the operation's checked data, or an APIError.
    template <typename Query>
    QCoro::Task<typename Query::Data> fetch(Query query, Cancellation cancellation = {})
    {
        const QJsonObject data = co_await run(query, cancellation);
        co_return converting(query, [&] { return checkedData(query, data); });
    }
    template <typename Mutation>
    QCoro::Task<typename Mutation::Data> perform(Mutation mutation, Cancellation cancellation = {})
    {
        return fetch(std::move(mutation), std::move(cancellation));
    }

    // Runs a conversion of the operation's data into a model. A response that the model cannot be made
    // of (a missing or mistyped field, an unknown type that lacks a field) fails with invalidResponse,
    // logged once; an APIError the conversion throws passes unchanged.
    template <typename Convert>
    static std::invoke_result_t<Convert> converting(const Operation& operation, Convert&& convert)
    {
        try {
            return std::forward<Convert>(convert)();
        } catch (const APIError&) {
            throw;
        } catch (const std::exception& error) {
            throw unreadableResponse(operation, error);
        }
    }

private:
    // Logs, sends, times and maps one operation: its data object, or the APIError it fails with.
    QCoro::Task<QJsonObject> run(const Operation& operation, Cancellation cancellation);
    static APIError unreadableResponse(const Operation& operation, const std::exception& error);

    void tokenProviderDidRefreshToken(const OAuthToken& token);
    void tokenProviderDidFailToRefreshToken();
    void interceptorProviderDidReceiveUnauthorizedResponse();

    APIClientDelegate* m_delegate = nullptr;
    QUrl m_endpointUrl;
    // The token the client was made with; requests take the provider's current one.
    OAuthToken m_oauthToken;
    QString m_userAgent;
    std::shared_ptr<TokenProvider> m_tokenProvider;
    std::shared_ptr<RequestChain> m_requestChain;
};

// "Draft", "Published", "Unpublished" or "Private"; empty for a value the program does not know.
QString displayName(const graphql::VideoVisibility& visibility);

} // namespace tarnvik::api
