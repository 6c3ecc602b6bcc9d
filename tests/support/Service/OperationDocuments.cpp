/*
 * Builds the map from each API operation's name to its request document, by constructing one
 * instance of every mutation and query the client defines and asking each for its name and
 * document. `documentsOf` folds over its parameter pack and inserts one entry per operation.
 * `operationDocuments` supplies the list, with placeholder arguments. An operation that is not
 * listed in that call has no entry in the map, so the service would not recognise its name.
 */
#include "tests/support/Service/OperationDocuments.h"

#include "Api/GraphQL/Mutations/AddHighlightToVideoMutation.h"
#include "Api/GraphQL/Mutations/CreateBlobMutation.h"
#include "Api/GraphQL/Mutations/CreateChapterMutation.h"
#include "Api/GraphQL/Mutations/CreateTagMutation.h"
#include "Api/GraphQL/Mutations/CreateVideoMutation.h"
#include "Api/GraphQL/Mutations/DequeueVideoMutation.h"
#include "Api/GraphQL/Mutations/EnqueueVideoMutation.h"
#include "Api/GraphQL/Mutations/LikeVideoMutation.h"
#include "Api/GraphQL/Mutations/MarkAllNotificationsDoneMutation.h"
#include "Api/GraphQL/Mutations/MarkNotificationsDoneMutation.h"
#include "Api/GraphQL/Mutations/MarkNotificationsUndoneMutation.h"
#include "Api/GraphQL/Mutations/PostCommentToHighlightMutation.h"
#include "Api/GraphQL/Mutations/PostCommentToVideoMutation.h"
#include "Api/GraphQL/Mutations/RegisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/RemoveChapterMutation.h"
#include "Api/GraphQL/Mutations/RemoveCommentMutation.h"
#include "Api/GraphQL/Mutations/RemoveHighlightMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToCollectionMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToCommentThreadMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToHighlightThreadMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToSubscribableMutation.h"
#include "Api/GraphQL/Mutations/UnlikeVideoMutation.h"
#include "Api/GraphQL/Mutations/UnregisterDeviceMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromCollectionMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromCommentThreadMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromHighlightThreadMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromSubscribableMutation.h"
#include "Api/GraphQL/Mutations/UpdateChapterMutation.h"
#include "Api/GraphQL/Mutations/UpdateHighlightTitleMutation.h"
#include "Api/GraphQL/Mutations/UploadVideoToSeriesMutation.h"
#include "Api/GraphQL/Queries/AllSeriesQuery.h"
#include "Api/GraphQL/Queries/CollectionQuery.h"
#include "Api/GraphQL/Queries/CollectionVideosQuery.h"
#include "Api/GraphQL/Queries/CollectionsQuery.h"
#include "Api/GraphQL/Queries/DraftsQuery.h"
#include "Api/GraphQL/Queries/ExploreQuery.h"
#include "Api/GraphQL/Queries/GroupsQuery.h"
#include "Api/GraphQL/Queries/LikedQuery.h"
#include "Api/GraphQL/Queries/MentionableUsersQuery.h"
#include "Api/GraphQL/Queries/NotificationsAllQuery.h"
#include "Api/GraphQL/Queries/NotificationsQuery.h"
#include "Api/GraphQL/Queries/ObjectByUrlQuery.h"
#include "Api/GraphQL/Queries/ObjectQuery.h"
#include "Api/GraphQL/Queries/PrivateTaggingsQuery.h"
#include "Api/GraphQL/Queries/PublicTaggingsQuery.h"
#include "Api/GraphQL/Queries/PublicVideosQuery.h"
#include "Api/GraphQL/Queries/QueueQuery.h"
#include "Api/GraphQL/Queries/SearchQuery.h"
#include "Api/GraphQL/Queries/SeriesVideosQuery.h"
#include "Api/GraphQL/Queries/SharedWithMeVideosQuery.h"
#include "Api/GraphQL/Queries/TaggingsQuery.h"
#include "Api/GraphQL/Queries/TagsQuery.h"
#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/GraphQL/Queries/UploadsQuery.h"
#include "Api/GraphQL/Queries/UserQuery.h"
#include "Api/GraphQL/Queries/UserVideosQuery.h"
#include "Api/GraphQL/Queries/UsersAndGroupsQuery.h"
#include "Api/GraphQL/Queries/VideoQuery.h"
#include "Api/GraphQL/Queries/VideoZoomChatsQuery.h"
#include "Api/GraphQL/Queries/ViewerQuery.h"

namespace tarnvik::testing {

namespace {

// A document does not depend on the variables' values, so any will do.
template <typename... Operations>
QMap<QString, QString> documentsOf(const Operations&... operations)
{
    // `QMap::insert` replaces an existing key, so if two operations report the same
    // `operationName`, only the document of the later argument is kept.
    QMap<QString, QString> documents;
    (documents.insert(operations.operationName(), operations.requestDocument()), ...);
    return documents;
}

} // namespace

// Every operation is built as a temporary within the single return statement. The temporaries live
// until that full expression ends, so the references that `documentsOf` folds over stay valid for
// the whole call.
QMap<QString, QString> operationDocuments()
{
    using namespace api::graphql;
    // A default-constructed, null `QString` serves for every ID and text argument. Numbers are
    // zero, optional values are `std::nullopt`, lists are empty, and each enumeration gets one
    // arbitrary value.
    const QString id;
    // Mutations come first, then queries, each group in alphabetical order. The order has no
    // effect on the result, because `QMap` sorts by name.
    return documentsOf(
        // Mutations
        AddHighlightToVideoMutation(id, std::nullopt, 0, 0), CreateBlobMutation(id, 0, id, id),
        CreateChapterMutation(id, id, 0), CreateTagMutation(id),
        CreateVideoMutation(id, std::nullopt, std::nullopt, VideoVisibility::draft, {}, {}, true),
        DequeueVideoMutation(id), EnqueueVideoMutation(id), LikeVideoMutation(id),
        MarkAllNotificationsDoneMutation(), MarkNotificationsDoneMutation({}),
        MarkNotificationsUndoneMutation({}), PostCommentToHighlightMutation(id, id),
        PostCommentToVideoMutation(id, id), RegisterDeviceMutation(id, DevicePlatform::android, id),
        RemoveChapterMutation(id), RemoveCommentMutation(id), RemoveHighlightMutation(id),
        SubscribeToCollectionMutation(id), SubscribeToCommentThreadMutation(id),
        SubscribeToHighlightThreadMutation(id), SubscribeToSubscribableMutation(id), UnlikeVideoMutation(id),
        UnregisterDeviceMutation(id), UnsubscribeFromCollectionMutation(id),
        UnsubscribeFromCommentThreadMutation(id), UnsubscribeFromHighlightThreadMutation(id),
        UnsubscribeFromSubscribableMutation(id), UpdateChapterMutation(id, id),
        UpdateHighlightTitleMutation(id), UploadVideoToSeriesMutation(id, id),
        // Queries
        AllSeriesQuery(), CollectionQuery(id), CollectionVideosQuery(id), CollectionsQuery(), DraftsQuery(),
        ExploreQuery(), GroupsQuery(), LikedQuery(), MentionableUsersQuery(), NotificationsAllQuery(),
        NotificationsQuery(NotificationState::done), ObjectByUrlQuery(id), ObjectQuery(id),
        PrivateTaggingsQuery(id), PublicTaggingsQuery(id), PublicVideosQuery(),
        QueueQuery(QueueOrder(QueueOrderField::createdAt, OrderDirection::asc)),
        SearchQuery(id, Search::video), SeriesVideosQuery(id), SharedWithMeVideosQuery(), TaggingsQuery(id),
        TagsQuery(), TopLevelCollectionsQuery(std::nullopt, true), UploadsQuery(), UserQuery(id),
        UserVideosQuery(id), UsersAndGroupsQuery(), VideoQuery(id), VideoZoomChatsQuery(id), ViewerQuery());
}

} // namespace tarnvik::testing
