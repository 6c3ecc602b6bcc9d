#pragma once

#include "Api/Client/APIClientDelegate.h"
#include "Api/Core/APIError.h"
#include "Api/Core/Cancellation.h"
#include "Api/GraphQL/Operation.h"
#include "Api/GraphQL/ResponseChecker.h"
#include "Api/GraphQL/Schema/SchemaTypes.h"
#include "Api/Models/Chapter.h"
#include "Api/Models/Collection.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/Comment.h"
#include "Api/Models/CommentThread.h"
#include "Api/Models/DirectUpload.h"
#include "Api/Models/Explore.h"
#include "Api/Models/Group.h"
#include "Api/Models/Highlight.h"
#include "Api/Models/Notification.h"
#include "Api/Models/ObjectContainer.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/QueueItem.h"
#include "Api/Models/RemoteObjectIdentifier.h"
#include "Api/Models/Search.h"
#include "Api/Models/Series.h"
#include "Api/Models/Subscribable.h"
#include "Api/Models/Tag.h"
#include "Api/Models/Tagging.h"
#include "Api/Models/TimeRange.h"
#include "Api/Models/TopLevelCollections.h"
#include "Api/Models/UserProfile.h"
#include "Api/Models/Video.h"
#include "Api/Models/VideoUploadForm.h"
#include "Api/Models/ViewerChannel.h"
#include "Api/Models/ZoomChatTranscript.h"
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

    // The operations below send only what they name of a model argument (its id, a flag a toggle reads)
    // and never change it. A mutation that returns nothing fails with mutationError for payload errors
    // and counts a missing payload as done; one that returns a model fails with mutationError for payload
    // errors and invalidResponse for a missing payload or object. A list the answer leaves out is an
    // empty page unless an operation says otherwise. An answer the model cannot be made of fails with
    // invalidResponse, with nothing partial returned.

    // The viewer's likes and queue. A toggle reads the video's flag once and sends the opposite.
    QCoro::Task<> likeVideo(const Video& video, Cancellation cancellation = {});
    QCoro::Task<> unlikeVideo(const Video& video, Cancellation cancellation = {});
    QCoro::Task<> toggleLike(const Video& video, Cancellation cancellation = {});
    QCoro::Task<> enqueueVideo(const Video& video, Cancellation cancellation = {});
    QCoro::Task<> dequeueVideo(const Video& video, Cancellation cancellation = {});
    QCoro::Task<> toggleQueue(const Video& video, Cancellation cancellation = {});

    // Following collections, comment and highlight threads, and anything else with an id (series,
    // tags). A thread operation returns the thread as the service holds it afterwards; toggleSubscription
    // reads isSubscribed once and sends the opposite.
    QCoro::Task<> subscribeToCollection(QString collectionId, Cancellation cancellation = {});
    QCoro::Task<> unsubscribeFromCollection(QString collectionId, Cancellation cancellation = {});
    QCoro::Task<CommentThread> subscribeToCommentThread(
        const CommentThread& thread, Cancellation cancellation = {});
    QCoro::Task<CommentThread> unsubscribeFromCommentThread(
        const CommentThread& thread, Cancellation cancellation = {});
    QCoro::Task<CommentThread> toggleSubscriptionForCommentThread(
        const CommentThread& thread, Cancellation cancellation = {});
    QCoro::Task<Highlight> subscribeToHighlightThread(
        const Highlight& highlight, Cancellation cancellation = {});
    QCoro::Task<Highlight> unsubscribeFromHighlightThread(
        const Highlight& highlight, Cancellation cancellation = {});
    QCoro::Task<Highlight> toggleSubscriptionForHighlightThread(
        const Highlight& highlight, Cancellation cancellation = {});
    template <RemoteObjectIdentifiable Value>
    QCoro::Task<> subscribeToSubscribable(const Value& value, Cancellation cancellation = {})
    {
        return subscribeToSubscribableId(value.remoteObjectId(), std::move(cancellation));
    }
    template <RemoteObjectIdentifiable Value>
    QCoro::Task<> unsubscribeFromSubscribable(const Value& value, Cancellation cancellation = {})
    {
        return unsubscribeFromSubscribableId(value.remoteObjectId(), std::move(cancellation));
    }
    template <Subscribable Value>
    QCoro::Task<Success> toggleSubscription(const Value& value, Cancellation cancellation = {})
    {
        return toggleSubscriptionOf(value.id, value.isSubscribed, std::move(cancellation));
    }

    // Marking the viewer's notifications done or undone, all or by id, ids sent in list order as given.
    QCoro::Task<> markAllNotificationsDone(Cancellation cancellation = {});
    QCoro::Task<> markNotificationsDone(QStringList notificationIds, Cancellation cancellation = {});
    QCoro::Task<> markNotificationsDone(
        const QList<Notification>& notifications, Cancellation cancellation = {});
    QCoro::Task<> markNotificationsUndone(
        const QList<Notification>& notifications, Cancellation cancellation = {});

    // Comments, highlights and chapters on a video, each returned as the service made it. A comment is
    // top-level without `replyTo` and anchored nowhere without a range; a comment on a highlight is sent
    // by the highlight alone. Times are whole milliseconds, sent unchanged.
    QCoro::Task<Comment> postComment(const Video& video, const std::optional<Comment>& replyTo, QString body,
        std::optional<TimeRange> timeRange, Cancellation cancellation = {});
    QCoro::Task<Comment> postComment(
        const Video& video, const Highlight& highlight, QString body, Cancellation cancellation = {});
    QCoro::Task<> removeComment(const Comment& comment, Cancellation cancellation = {});
    QCoro::Task<Highlight> createHighlight(const Video& video, std::optional<QString> title,
        TimeRange timeRange, Cancellation cancellation = {});
    QCoro::Task<Highlight> updateHighlight(
        const Highlight& highlight, std::optional<QString> title, Cancellation cancellation = {});
    QCoro::Task<> removeHighlight(const Highlight& highlight, Cancellation cancellation = {});
    QCoro::Task<Chapter> createChapter(
        const Video& video, QString title, qint64 timestamp, Cancellation cancellation = {});
    QCoro::Task<Chapter> updateChapter(const Chapter& chapter, QString title, Cancellation cancellation = {});
    QCoro::Task<> removeChapter(const Chapter& chapter, Cancellation cancellation = {});

    // The channel's tags: a new one (payload errors fail with graphQL carrying their messages, one per
    // line), a page of them, and the taggings of one; fetchTaggings gives an empty private page when the
    // answer has none. A tag the answer does not hold throws invalidResponse.
    QCoro::Task<Tag> createTag(QString name, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Tag>> fetchTags(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<Taggings> fetchTaggings(const Tag& tag, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Tagging>> fetchSharedTaggings(
        const Tag& tag, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Tagging>> fetchPrivateTaggings(
        const Tag& tag, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});

    // The channel's people: a user's profile with the first page of each of their lists (an unknown user
    // throws invalidResponse), its users and groups, the users a search text may mention (the text sent
    // as given, also when empty), and a page of one user's videos (invalidResponse without the user or
    // the list).
    QCoro::Task<UserProfile> fetchUser(QString id, Cancellation cancellation = {});
    QCoro::Task<UsersAndGroups> fetchUsersAndGroups(Cancellation cancellation = {});
    QCoro::Task<QList<Group>> fetchGroups(Cancellation cancellation = {});
    QCoro::Task<QList<User>> fetchMentionableUsers(QString query, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchUserVideos(
        QString id, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});

    // The viewer's notifications: the first undone and done pages kept apart, or one page of one state.
    QCoro::Task<Notifications> fetchAllNotifications(Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Notification>> fetchNotifications(graphql::NotificationState state,
        std::optional<QString> afterCursor = std::nullopt, Cancellation cancellation = {});

    // The lists a viewer browses, a page at a time after the cursor of the page before (the first page
    // without one). Recent videos take the previous page's pagination and ask for the first page again
    // when it has no end cursor. A viewer who is no user has empty lists.
    QCoro::Task<PaginatedCollection<Video>> fetchUploads(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchDrafts(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchLiked(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<QueueItem>> fetchQueue(graphql::QueueOrder order,
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchRecentVideos(
        std::optional<Pagination> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchSharedWithMeVideos(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<Explore> fetchExplore(Cancellation cancellation = {});

    // One video whole (notFound when there is no such object, invalidResponse when it is no video), a
    // page of its meeting chat (notFound when the video or its chat is missing), and a page of a series'
    // videos (invalidResponse when the series or its list is missing).
    QCoro::Task<Video> fetchVideo(QString id, Cancellation cancellation = {});
    QCoro::Task<ZoomChatTranscript> fetchZoomChats(
        const Video& video, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchSeriesVideos(
        QString id, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});

    // Collections: one opened (notFound when there is no such object, invalidResponse when it is no
    // collection), a page of one's videos (an empty page for anything else), a page of the channel's
    // collections with their ancestors (invalidResponse without the list), and a page of the top-level
    // ones, the first with the videos shared with the viewer.
    QCoro::Task<Collection> fetchCollection(QString id, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<Video>> fetchCollectionVideos(
        QString id, std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<PaginatedCollection<CollectionItem>> fetchCollections(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<TopLevelCollections> fetchTopLevelCollections(
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});

    // A page of what a search finds of the request's kind; no results at all give the request with no
    // items. An object by id or by address, of whatever kind it is (an unknown kind is an empty
    // container); a missing object throws invalidResponse.
    QCoro::Task<SearchResults> search(SearchRequest searchRequest,
        std::optional<QString> after = std::nullopt, Cancellation cancellation = {});
    QCoro::Task<ObjectContainer> fetchRemoteObject(
        const RemoteObjectIdentifier& identifier, Cancellation cancellation = {});
    QCoro::Task<ObjectContainer> fetchRemoteObject(QString id, Cancellation cancellation = {});
    QCoro::Task<ObjectContainer> fetchRemoteObject(const QUrl& url, Cancellation cancellation = {});

private:
    // The path of every operation, query or mutation alike: sent and mapped by run(), its data checked
    // against the operation's selections and converted by `convert` into what the operation returns (see
    // converting()).
    template <typename GeneratedOperation, typename Convert>
    QCoro::Task<std::invoke_result_t<Convert&, const typename GeneratedOperation::Data&>> request(
        GeneratedOperation operation, Cancellation cancellation, Convert convert)
    {
        const QJsonObject data = co_await run(operation, std::move(cancellation));
        co_return converting(operation, [&] { return convert(checkedData(operation, data)); });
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

    QCoro::Task<> subscribeToSubscribableId(QString id, Cancellation cancellation);
    QCoro::Task<> unsubscribeFromSubscribableId(QString id, Cancellation cancellation);
    QCoro::Task<Success> toggleSubscriptionOf(QString id, bool isSubscribed, Cancellation cancellation);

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
