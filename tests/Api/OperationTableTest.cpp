// Every operation the program can send: its name, its request document and its variables map.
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
#include "Api/GraphQL/Mutations/ReportStatsMutation.h"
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
#include "Api/GraphQL/Queries/TagQuery.h"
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
#include "tests/Api/TestData.h"
#include "tests/support/QtPrinters.h"

#include <QJsonDocument>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
using namespace tarnvik::api;
using namespace tarnvik::api::graphql;

namespace {

// One row per operation class. folder and className locate its .graphql document, and make builds
// an instance with sample arguments.
struct OperationRow {
    // Used as the test name, as the expected debugDescription after "Api.", and as the document's
    // file name.
    const char* className;
    // Either "Mutations" or "Queries", the subfolder that holds the definition document.
    const char* folder;
    // Checked against operationType, and used to choose the keyword "query " or "mutation " that
    // must start the definition.
    api::OperationType type;
    // A factory rather than a stored object, so each run builds its own operation and the rows can
    // be copied freely.
    std::function<std::unique_ptr<api::Operation>()> make;
    // The fragments the request document appends after the definition, in order.
    QStringList fragments;
    // The expected variables map, or nullptr for an operation without one.
    const char* variables;
};

const std::vector<OperationRow>& operationRows()
{
    // A function-local static, built once on first use. Both the parameterised suite and the count
    // test read this same vector.
    static const std::vector<OperationRow> rows {
        {"CreateBlobMutation", "Mutations", api::OperationType::mutation,
            [] {
                // The four arguments map in order to filename, byteSize, contentType and checksum.
                // The size 1234 is sent as a JSON number, not as text.
                return std::make_unique<graphql::CreateBlobMutation>(
                    QStringLiteral("clip.mp4"), 1234, QStringLiteral("video/mp4"), QStringLiteral("abc=="));
            },
            {},
            R"({"filename": "clip.mp4", "byteSize": 1234, "contentType": "video/mp4", "checksum": "abc=="})"},
        {"CreateVideoMutation", "Mutations", api::OperationType::mutation,
            [] {
                // An absent title, description or collectionIds is sent as null, while the empty
                // userIds list is sent as []. linkOnly becomes "LINK_ONLY". Both fragment
                // documents follow the definition in the order given.
                return std::make_unique<graphql::CreateVideoMutation>(QStringLiteral("blob1"), std::nullopt,
                    std::nullopt, VideoVisibility::linkOnly, QStringList(), std::nullopt, true,
                    QStringList {QStringLiteral("u1")});
            },
            {QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"blobId": "blob1", "title": null, "description": null, "visibility": "LINK_ONLY", "userIds": [], "collectionIds": null, "singleSpeaker": true, "shareRecipientIds": ["u1"]})"},
        {"UploadVideoToSeriesMutation", "Mutations", api::OperationType::mutation,
            [] {
                // This row takes only a blob id and a series id but appends the same two fragments
                // as CreateVideoMutation.
                return std::make_unique<graphql::UploadVideoToSeriesMutation>(
                    QStringLiteral("blob1"), QStringLiteral("s1"));
            },
            {QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"blobId": "blob1", "seriesId": "s1"})"},
        {"CreateChapterMutation", "Mutations", api::OperationType::mutation,
            [] {
                // The timestamp 905 is sent as a number next to the two id and title strings.
                return std::make_unique<graphql::CreateChapterMutation>(
                    QStringLiteral("v1"), QStringLiteral("Intro"), 905);
            },
            {QStringLiteral("ChapterFragment")}, R"({"videoId": "v1", "title": "Intro", "timestamp": 905})"},
        {"UpdateChapterMutation", "Mutations", api::OperationType::mutation,
            [] {
                // Only the chapter id and the new title are sent; the chapter fragment still
                // follows the definition.
                return std::make_unique<graphql::UpdateChapterMutation>(
                    QStringLiteral("c1"), QStringLiteral("New"));
            },
            {QStringLiteral("ChapterFragment")}, R"({"chapterId": "c1", "title": "New"})"},
        {"RemoveChapterMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::RemoveChapterMutation>(QStringLiteral("c1")); }, {},
            R"({"chapterId": "c1"})"},
        {"SubscribeToCollectionMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::SubscribeToCollectionMutation>(QStringLiteral("k1")); }, {},
            R"({"collectionId": "k1"})"},
        {"UnsubscribeFromCollectionMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::UnsubscribeFromCollectionMutation>(QStringLiteral("k1")); },
            {}, R"({"collectionId": "k1"})"},
        {"PostCommentToVideoMutation", "Mutations", api::OperationType::mutation,
            [] {
                // Only the video id and body are given. The three other variables still appear as
                // keys with null values, so the map always has five entries.
                return std::make_unique<graphql::PostCommentToVideoMutation>(
                    QStringLiteral("v1"), QStringLiteral("hi"));
            },
            {QStringLiteral("CommentFragment"), QStringLiteral("UserFragment")},
            R"({"videoId": "v1", "body": "hi", "parentCommentId": null, "startTimestamp": null, "endTimestamp": null})"},
        {"RemoveCommentMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::RemoveCommentMutation>(QStringLiteral("m1")); }, {},
            R"({"commentId": "m1"})"},
        {"SubscribeToCommentThreadMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::SubscribeToCommentThreadMutation>(QStringLiteral("m1")); },
            {QStringLiteral("CommentThreadFragment"), QStringLiteral("CommentFragment"),
                QStringLiteral("UserFragment")},
            R"({"commentId": "m1"})"},
        {"UnsubscribeFromCommentThreadMutation", "Mutations", api::OperationType::mutation,
            [] {
                // Subscribing and unsubscribing a comment thread share their fragments and
                // variables, so the two rows differ only in their definition document.
                return std::make_unique<graphql::UnsubscribeFromCommentThreadMutation>(QStringLiteral("m1"));
            },
            {QStringLiteral("CommentThreadFragment"), QStringLiteral("CommentFragment"),
                QStringLiteral("UserFragment")},
            R"({"commentId": "m1"})"},
        {"AddHighlightToVideoMutation", "Mutations", api::OperationType::mutation,
            [] {
                // The absent title is sent as null, and the start and end timestamps 40 and 55 are
                // sent as numbers.
                return std::make_unique<graphql::AddHighlightToVideoMutation>(
                    QStringLiteral("v1"), std::nullopt, 40, 55);
            },
            {QStringLiteral("HighlightFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("CommentFragment")},
            R"({"videoId": "v1", "title": null, "startTimestamp": 40, "endTimestamp": 55})"},
        {"PostCommentToHighlightMutation", "Mutations", api::OperationType::mutation,
            [] {
                // A comment on a highlight sends only the highlight id and body. It has none of
                // the parent or timestamp keys that a comment on a video sends.
                return std::make_unique<graphql::PostCommentToHighlightMutation>(
                    QStringLiteral("h1"), QStringLiteral("nice"));
            },
            {QStringLiteral("CommentFragment"), QStringLiteral("UserFragment")},
            R"({"highlightId": "h1", "body": "nice"})"},
        {"UpdateHighlightTitleMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::UpdateHighlightTitleMutation>(QStringLiteral("h1")); },
            {QStringLiteral("HighlightFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("CommentFragment")},
            R"({"highlightId": "h1", "title": null})"},
        {"RemoveHighlightMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::RemoveHighlightMutation>(QStringLiteral("h1")); }, {},
            R"({"highlightId": "h1"})"},
        {"SubscribeToHighlightThreadMutation", "Mutations", api::OperationType::mutation,
            [] {
                // Highlight rows append HighlightFragment, UserFragment and CommentFragment in
                // that order. A different order would change the expected document text.
                return std::make_unique<graphql::SubscribeToHighlightThreadMutation>(QStringLiteral("h1"));
            },
            {QStringLiteral("HighlightFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("CommentFragment")},
            R"({"highlightId": "h1"})"},
        {"UnsubscribeFromHighlightThreadMutation", "Mutations", api::OperationType::mutation,
            [] {
                // This row uses the same fragments and variables as the subscribe row above; only
                // the definition differs.
                return std::make_unique<graphql::UnsubscribeFromHighlightThreadMutation>(
                    QStringLiteral("h1"));
            },
            {QStringLiteral("HighlightFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("CommentFragment")},
            R"({"highlightId": "h1"})"},
        {"RegisterDeviceMutation", "Mutations", api::OperationType::mutation,
            [] {
                // The enum value iosSandbox is sent as "IOS_SANDBOX", the reverse of the enum case
                // naming that the generator applies.
                return std::make_unique<graphql::RegisterDeviceMutation>(
                    QStringLiteral("Mac"), DevicePlatform::iosSandbox, QStringLiteral("tok"));
            },
            {}, R"({"name": "Mac", "platform": "IOS_SANDBOX", "token": "tok"})"},
        {"UnregisterDeviceMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::UnregisterDeviceMutation>(QStringLiteral("tok")); }, {},
            R"({"token": "tok"})"},
        {"MarkAllNotificationsDoneMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::MarkAllNotificationsDoneMutation>(); }, {}, nullptr},
        {"MarkNotificationsDoneMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::MarkNotificationsDoneMutation>(QStringList()); }, {},
            R"({"notificationIds": []})"},
        {"MarkNotificationsUndoneMutation", "Mutations", api::OperationType::mutation,
            [] {
                // The ids are sent as a JSON array in the order given. The empty list in the row
                // above gives [], whereas MarkAllNotificationsDone takes no arguments and has no
                // variables map at all.
                return std::make_unique<graphql::MarkNotificationsUndoneMutation>(
                    QStringList {QStringLiteral("n1"), QStringLiteral("n2")});
            },
            {}, R"({"notificationIds": ["n1", "n2"]})"},
        {"SubscribeToSubscribableMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::SubscribeToSubscribableMutation>(QStringLiteral("s1")); },
            {}, R"({"subscribableId": "s1"})"},
        {"UnsubscribeFromSubscribableMutation", "Mutations", api::OperationType::mutation,
            [] {
                // Subscribing and unsubscribing use the same single id variable; only the
                // definition document tells them apart.
                return std::make_unique<graphql::UnsubscribeFromSubscribableMutation>(QStringLiteral("s1"));
            },
            {}, R"({"subscribableId": "s1"})"},
        {"ReportStatsMutation", "Mutations", api::OperationType::mutation,
            [] {
                // params is passed as JSON text and sent as a string value, which is why the
                // expected map holds the escaped string and not a nested object.
                return std::make_unique<graphql::ReportStatsMutation>(
                    QStringLiteral("v1"), VideoStatsEvent::play, QStringLiteral(R"({"position": 3})"));
            },
            {}, R"({"videoId": "v1", "event": "PLAY", "params": "{\"position\": 3}"})"},
        {"LikeVideoMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::LikeVideoMutation>(QStringLiteral("v1")); }, {},
            R"({"videoId": "v1"})"},
        {"UnlikeVideoMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::UnlikeVideoMutation>(QStringLiteral("v1")); }, {},
            R"({"videoId": "v1"})"},
        {"EnqueueVideoMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::EnqueueVideoMutation>(QStringLiteral("v1")); }, {},
            R"({"videoId": "v1"})"},
        {"DequeueVideoMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::DequeueVideoMutation>(QStringLiteral("v1")); }, {},
            R"({"videoId": "v1"})"},
        {"CreateTagMutation", "Mutations", api::OperationType::mutation,
            [] { return std::make_unique<graphql::CreateTagMutation>(QStringLiteral("abc")); },
            {QStringLiteral("TagFragment")}, R"({"name": "abc"})"},
        {"ViewerQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::ViewerQuery>(); }, {QStringLiteral("ViewerFragment")},
            nullptr},
        {"AllSeriesQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::AllSeriesQuery>(); },
            {QStringLiteral("PageInfoFragment"), QStringLiteral("SeriesFragment"),
                QStringLiteral("VideoPageFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
        {"SeriesVideosQuery", "Queries", api::OperationType::query,
            [] {
                // The second argument is the page cursor, so "cur" is sent as afterCursor. Rows
                // that give no cursor send afterCursor as null.
                return std::make_unique<graphql::SeriesVideosQuery>(
                    QStringLiteral("s1"), QStringLiteral("cur"));
            },
            {QStringLiteral("PageInfoFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("UserFragment")},
            R"({"seriesId": "s1", "afterCursor": "cur"})"},
        {"CollectionQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::CollectionQuery>(QStringLiteral("k1")); },
            {QStringLiteral("CollectionFragment"), QStringLiteral("CollectionDetailsFragment"),
                QStringLiteral("CollectionPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("CollectionItemFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"id": "k1"})"},
        {"CollectionVideosQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::CollectionVideosQuery>(QStringLiteral("k1")); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"id": "k1", "afterCursor": null})"},
        {"CollectionsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::CollectionsQuery>(QStringLiteral("end")); },
            {QStringLiteral("CollectionItemFragment"), QStringLiteral("CollectionDetailsFragment"),
                QStringLiteral("PageInfoFragment")},
            R"({"afterCursor": "end"})"},
        {"TopLevelCollectionsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::TopLevelCollectionsQuery>(std::nullopt, true); },
            {QStringLiteral("CollectionPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("CollectionItemFragment"), QStringLiteral("CollectionDetailsFragment"),
                QStringLiteral("SharedVideosPageFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("UserFragment")},
            R"({"afterCursor": null, "includeSharedWithMe": true})"},
        {"ExploreQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::ExploreQuery>(); },
            {QStringLiteral("SeriesPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("SeriesFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("TagFragment"), QStringLiteral("CollectionPageFragment"),
                QStringLiteral("CollectionItemFragment"), QStringLiteral("CollectionDetailsFragment"),
                QStringLiteral("SharedVideosPageFragment")},
            nullptr},
        {"NotificationsAllQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::NotificationsAllQuery>(); },
            {QStringLiteral("NotificationPageFragment"), QStringLiteral("NotificationFragment"),
                QStringLiteral("UserFragment"), QStringLiteral("NotificationItemFragment"),
                QStringLiteral("VideoWithSeriesFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("SeriesFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("CollectionItemFragment"),
                QStringLiteral("CollectionDetailsFragment"), QStringLiteral("AnnotationFragment"),
                QStringLiteral("CommentFragment"), QStringLiteral("HighlightFragment"),
                QStringLiteral("TaggingFragment")},
            nullptr},
        {"NotificationsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::NotificationsQuery>(NotificationState::done); },
            {QStringLiteral("NotificationPageFragment"), QStringLiteral("NotificationFragment"),
                QStringLiteral("UserFragment"), QStringLiteral("NotificationItemFragment"),
                QStringLiteral("VideoWithSeriesFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("SeriesFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("CollectionItemFragment"),
                QStringLiteral("CollectionDetailsFragment"), QStringLiteral("AnnotationFragment"),
                QStringLiteral("CommentFragment"), QStringLiteral("HighlightFragment"),
                QStringLiteral("TaggingFragment")},
            R"({"state": "DONE", "afterCursor": null})"},
        {"ObjectQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::ObjectQuery>(QStringLiteral("n1")); },
            {QStringLiteral("ObjectFragment"), QStringLiteral("VideoWithSeriesFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("SeriesFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("CollectionItemFragment"),
                QStringLiteral("CollectionDetailsFragment"), QStringLiteral("AnnotationFragment"),
                QStringLiteral("CommentFragment"), QStringLiteral("HighlightFragment"),
                QStringLiteral("TagFragment")},
            R"({"id": "n1"})"},
        {"ObjectByUrlQuery", "Queries", api::OperationType::query,
            [] {
                // The URL, query string included, is sent unchanged as a single string variable.
                return std::make_unique<graphql::ObjectByUrlQuery>(
                    QStringLiteral("https://tarnvik.example/v/1?t=2"));
            },
            {QStringLiteral("ObjectFragment"), QStringLiteral("VideoWithSeriesFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("SeriesFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("CollectionItemFragment"),
                QStringLiteral("CollectionDetailsFragment"), QStringLiteral("AnnotationFragment"),
                QStringLiteral("CommentFragment"), QStringLiteral("HighlightFragment"),
                QStringLiteral("TagFragment")},
            R"({"url": "https://tarnvik.example/v/1?t=2"})"},
        {"QueueQuery", "Queries", api::OperationType::query,
            [] {
                // QueueOrder becomes a nested object, with the field createdAt as "CREATED_AT" and
                // the direction as "DESC".
                return std::make_unique<graphql::QueueQuery>(
                    QueueOrder(QueueOrderField::createdAt, OrderDirection::desc));
            },
            {QStringLiteral("PageInfoFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("UserFragment")},
            R"({"order": {"field": "CREATED_AT", "direction": "DESC"}, "afterCursor": null})"},
        {"SearchQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::SearchQuery>(QStringLiteral("cats"), Search::user); },
            {QStringLiteral("PageInfoFragment"), QStringLiteral("CollectionItemFragment"),
                QStringLiteral("CollectionDetailsFragment"), QStringLiteral("VideoFragment"),
                QStringLiteral("UserFragment"), QStringLiteral("TagFragment")},
            R"({"query": "cats", "type": "USER", "afterCursor": null})"},
        {"TagQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::TagQuery>(QStringLiteral("t1")); },
            {QStringLiteral("TagFragment")}, R"({"id": "t1"})"},
        {"TagsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::TagsQuery>(); },
            {QStringLiteral("PageInfoFragment"), QStringLiteral("TagFragment")}, R"({"afterCursor": null})"},
        {"TaggingsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::TaggingsQuery>(QStringLiteral("t1")); },
            {QStringLiteral("TaggingPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("TaggingFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("CommentFragment")},
            R"({"id": "t1"})"},
        {"PublicTaggingsQuery", "Queries", api::OperationType::query,
            [] {
                // This row passes a cursor "c2", while the private variant below gives none and
                // sends afterCursor as null.
                return std::make_unique<graphql::PublicTaggingsQuery>(
                    QStringLiteral("t1"), QStringLiteral("c2"));
            },
            {QStringLiteral("TaggingPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("TaggingFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("CommentFragment")},
            R"({"id": "t1", "afterCursor": "c2"})"},
        {"PrivateTaggingsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::PrivateTaggingsQuery>(QStringLiteral("t1")); },
            {QStringLiteral("TaggingPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("TaggingFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("CommentFragment")},
            R"({"id": "t1", "afterCursor": null})"},
        {"UserQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::UserQuery>(QStringLiteral("u1")); },
            {QStringLiteral("UserFragment"), QStringLiteral("VideoPageFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("VideoFragment")},
            R"({"id": "u1"})"},
        {"UserVideosQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::UserVideosQuery>(QStringLiteral("u1")); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"id": "u1", "afterCursor": null})"},
        {"UsersAndGroupsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::UsersAndGroupsQuery>(); },
            {QStringLiteral("UserFragment"), QStringLiteral("GroupFragment")}, nullptr},
        {"GroupsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::GroupsQuery>(); }, {QStringLiteral("GroupFragment")},
            nullptr},
        {"MentionableUsersQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::MentionableUsersQuery>(); },
            {QStringLiteral("UserFragment")}, R"({"query": null})"},
        {"VideoQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::VideoQuery>(QStringLiteral("v1")); },
            {QStringLiteral("VideoNode"), QStringLiteral("VideoFragment"), QStringLiteral("UserFragment"),
                QStringLiteral("CommentThreadFragment"), QStringLiteral("CommentFragment"),
                QStringLiteral("HighlightFragment"), QStringLiteral("CollectionDetailsFragment"),
                QStringLiteral("AttachmentFragment"), QStringLiteral("ZoomChatTranscriptFragment"),
                QStringLiteral("PageInfoFragment"), QStringLiteral("ChapterFragment")},
            R"({"id": "v1"})"},
        {"VideoZoomChatsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::VideoZoomChatsQuery>(QStringLiteral("v1")); },
            {QStringLiteral("ZoomChatTranscriptFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("UserFragment")},
            R"({"id": "v1", "afterCursor": null})"},
        {"UploadsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::UploadsQuery>(); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
        {"DraftsQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::DraftsQuery>(); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
        {"LikedQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::LikedQuery>(); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
        {"PublicVideosQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::PublicVideosQuery>(); },
            {QStringLiteral("VideoPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
        {"SharedWithMeVideosQuery", "Queries", api::OperationType::query,
            [] { return std::make_unique<graphql::SharedWithMeVideosQuery>(); },
            {QStringLiteral("SharedVideosPageFragment"), QStringLiteral("PageInfoFragment"),
                QStringLiteral("VideoFragment"), QStringLiteral("UserFragment")},
            R"({"afterCursor": null})"},
    };
    // Returns a reference to the static, so callers share the single vector.
    return rows;
}

// Reads "<folder>/<className>.graphql" through apitest::graphqlDocument and decodes it as UTF-8.
// Fragments are read the same way, from the "Fragments" folder.
QString documentText(const QString& folder, const QString& className)
{
    return QString::fromUtf8(
        apitest::graphqlDocument(QStringLiteral("%1/%2.graphql").arg(folder, className)));
}

// gtest uses this overload when it prints a parameter, so a failure names the operation instead of
// dumping the struct's bytes.
void PrintTo(const OperationRow& row, std::ostream* out)
{
    *out << row.className;
}

class OperationTableTest : public ::testing::TestWithParam<OperationRow> { };

} // namespace

TEST_P(OperationTableTest, SendsItsNameDocumentAndVariables)
{
    const OperationRow& row = GetParam();
    // Each run builds its own operation from the row's factory.
    const std::unique_ptr<api::Operation> operation = row.make();
    const QString className = QString::fromLatin1(row.className);
    const QString definition = documentText(QString::fromLatin1(row.folder), className);

    EXPECT_EQ(operation->operationType(), row.type);
    EXPECT_EQ(operation->debugDescription(), QStringLiteral("Api.") + className);
    // The definition must match the file text exactly, character for character.
    EXPECT_EQ(operation->definition(), definition);
    // With no trailing newline, joining the parts with a single newline gives exactly one newline
    // between each part.
    EXPECT_FALSE(definition.endsWith(u'\n'));
    const QString keyword =
        row.type == api::OperationType::query ? QStringLiteral("query ") : QStringLiteral("mutation ");
    // The definition starts with the keyword followed by the operation name. The class name must
    // also begin with that same name.
    EXPECT_TRUE(definition.startsWith(keyword + operation->operationName()));
    EXPECT_TRUE(className.startsWith(operation->operationName()));

    // The request document is the definition followed by each of the row's fragment files in turn,
    // each after a newline. Three fragments give definition + "\n" + first + "\n" + second + "\n"
    // + third.
    QString expectedDocument = definition;
    for (const QString& fragment : row.fragments)
        expectedDocument += u'\n' + documentText(QStringLiteral("Fragments"), fragment);
    EXPECT_EQ(operation->requestDocument(), expectedDocument);

    const std::optional<QJsonObject> variables = operation->variables();
    // A row with nullptr expects variables() to be empty. That is different from
    // MentionableUsersQuery, which sends a map holding "query": null.
    if (!row.variables) {
        EXPECT_FALSE(variables.has_value());
    } else {
        ASSERT_TRUE(variables.has_value());
        // The expected text is parsed into a QJsonObject, so the key order in the row's literal
        // does not matter. On failure, the compact JSON that was actually produced is printed.
        EXPECT_EQ(*variables, apitest::jsonObject(row.variables))
            << QJsonDocument(*variables).toJson(QJsonDocument::Compact).toStdString();
    }

    // Every request carries the whole document and names no persisted query.
    EXPECT_EQ(operation->persistedQueryIdentifier(), std::nullopt);
    // QJsonObject::keys returns sorted names, so operationName, query and variables are listed
    // here in sorted order.
    QStringList bodyKeys {QStringLiteral("operationName"), QStringLiteral("query")};
    // The "variables" key is expected only when the operation has a variables map.
    if (row.variables)
        bodyKeys.append(QStringLiteral("variables"));
    const QJsonObject body = operation->requestBody();
    EXPECT_EQ(body.keys(), bodyKeys);
    // The body carries the whole request document, fragments included, under "query".
    EXPECT_EQ(body.value(u"query").toString(), expectedDocument);
}

// Each instance is named after its class, so a failing row reports as, for example,
// AllOperations/OperationTableTest.SendsItsNameDocumentAndVariables/ViewerQuery.
INSTANTIATE_TEST_SUITE_P(AllOperations, OperationTableTest, ::testing::ValuesIn(operationRows()),
    [](const ::testing::TestParamInfo<OperationRow>& info) { return std::string(info.param.className); });

TEST(OperationTest, CoversEveryDocument)
{
    // 31 mutations and 31 queries. A row added or removed without updating this count fails here.
    EXPECT_EQ(operationRows().size(), 62u);
}
