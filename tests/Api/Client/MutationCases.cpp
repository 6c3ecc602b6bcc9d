// The mutations: likes, queue, subscriptions, notifications, comments, highlights, chapters and tags.
#include "tests/Api/Client/OperationCases.h"

namespace tarnvik::apitest {

namespace {

// Only the id is set, and it matches the canned answer's comment. It is the value sent as
// commentId or parentCommentId.
api::Comment commentArgument()
{
    api::Comment comment;
    comment.id = QStringLiteral("Q29tbWVudDox");
    return comment;
}

// The flag chooses what toggleSubscriptionForCommentThread sends: true gives
// UnsubscribeFromCommentThread, false gives SubscribeToCommentThread, as the toggle rows expect.
api::CommentThread threadArgument(bool isSubscribed)
{
    api::CommentThread thread;
    thread.id = QStringLiteral("Q29tbWVudDox");
    thread.isSubscribed = isSubscribed;
    return thread;
}

// The fields are designated in declaration order. Only the id reaches the variables, as chapterId
// for update and remove, and the time 90500 equals the timestamp createChapter sends.
api::Chapter chapterArgument()
{
    return api::Chapter {
        .id = QStringLiteral("Q2hhcHRlcjox"), .title = QStringLiteral("Intro"), .time = 90500, .url = QUrl()};
}

// The flag drives toggleSubscription: a subscribed series sends UnsubscribeFromSubscribable, and
// only the id "S1" goes out as subscribableId.
api::Series seriesArgument(bool isSubscribed)
{
    api::Series series;
    series.id = QStringLiteral("S1");
    series.isSubscribed = isSubscribed;
    return series;
}

// One Notification is made per id, in the order given, with duplicates kept. The
// markNotificationsDoneKeepsDuplicates row relies on this to expect ["N1", "N2", "N1"] sent
// exactly as passed.
QList<api::Notification> notificationArguments(std::initializer_list<const char*> ids)
{
    QList<api::Notification> notifications;
    for (const char* id : ids) {
        api::Notification notification;
        notification.id = QLatin1StringView(id);
        notifications.append(notification);
    }
    return notifications;
}

// A mutation that returns nothing: payload errors fail it, no payload is done.
OperationCase nothingBack(const char* name, const char* operationName, BriefCall call, const char* variables)
{
    // The fields follow OperationCase's order. Payload errors give "mutationError", and a null
    // payload at data.result still gives "done". Removing data.result.errors gives invalidResponse
    // in the table test, so the errors field is required while the payload itself may be null.
    return {name, operationName, std::move(call), variables, "done", "data.result", "mutationError",
        "data.result", "done", "data.result.errors"};
}

// A mutation that returns a model of its payload's object.
OperationCase modelBack(const char* name, const char* operationName, BriefCall call, const char* variables,
    QString value, const char* requiredPath)
{
    // Unlike nothingBack, a null payload here gives "invalidResponse", because the model cannot be
    // built. Errors still give "mutationError", and each row picks the required field whose
    // removal must also fail.
    return {name, operationName, std::move(call), variables, std::move(value), "data.result", "mutationError",
        "data.result", "invalidResponse", requiredPath};
}

} // namespace

// The vector is a function-local static built on the first call, so the reference returned stays
// valid for every instantiation that reads it.
const std::vector<OperationCase>& mutationCases()
{
    using api::APIClient;
    // This is the outcome-text prefix that every highlight row shares. It ends in a space so the
    // appended "subscribed" or "unsubscribed" reads as a separate word.
    static const QString highlightValue = QStringLiteral(R"(SGlnaGxpZ2h0OjE= The "big" reveal )");
    // The two toggleSubscription rows are written out in full because their outcome is "success"
    // rather than "done". createTag has modelBack's shape, except that payload errors give their
    // messages joined by a newline, matching twoPayloadErrors in the table test.
    static const std::vector<OperationCase> cases {
        nothingBack("likeVideo", "LikeVideo",
            briefly([](APIClient& c) { return c.likeVideo(videoArgument()); }), R"({"videoId": "V7"})"),
        nothingBack("unlikeVideo", "UnlikeVideo",
            briefly([](APIClient& c) { return c.unlikeVideo(videoArgument(true)); }), R"({"videoId": "V7"})"),
        nothingBack("toggleLikeOnALikedVideo", "UnlikeVideo",
            briefly([](APIClient& c) { return c.toggleLike(videoArgument(true)); }), R"({"videoId": "V7"})"),
        nothingBack("toggleLikeOnAnotherVideo", "LikeVideo",
            briefly([](APIClient& c) { return c.toggleLike(videoArgument(false)); }), R"({"videoId": "V7"})"),
        nothingBack("enqueueVideo", "EnqueueVideo",
            briefly([](APIClient& c) { return c.enqueueVideo(videoArgument()); }), R"({"videoId": "V7"})"),
        nothingBack("dequeueVideo", "DequeueVideo",
            briefly([](APIClient& c) { return c.dequeueVideo(videoArgument(false, true)); }),
            R"({"videoId": "V7"})"),
        nothingBack("toggleQueueOnAQueuedVideo", "DequeueVideo",
            briefly([](APIClient& c) { return c.toggleQueue(videoArgument(false, true)); }),
            R"({"videoId": "V7"})"),
        nothingBack("toggleQueueOnAnotherVideo", "EnqueueVideo",
            briefly([](APIClient& c) { return c.toggleQueue(videoArgument(true, false)); }),
            R"({"videoId": "V7"})"),
        nothingBack("subscribeToCollection", "SubscribeToCollection",
            briefly([](APIClient& c) { return c.subscribeToCollection(QStringLiteral("Q29sOjE=")); }),
            R"({"collectionId": "Q29sOjE="})"),
        nothingBack("unsubscribeFromCollection", "UnsubscribeFromCollection",
            briefly([](APIClient& c) { return c.unsubscribeFromCollection(QStringLiteral("Q29sOjE=")); }),
            R"({"collectionId": "Q29sOjE="})"),
        nothingBack("markAllNotificationsDone", "MarkAllNotificationsDone",
            briefly([](APIClient& c) { return c.markAllNotificationsDone(); }), nullptr),
        nothingBack("markNotificationsDoneByIds", "MarkNotificationsDone", briefly([](APIClient& c) {
            // The QStringList overload sends the ids in the order given, N2 before N1, without
            // sorting them.
            return c.markNotificationsDone(QStringList {QStringLiteral("N2"), QStringLiteral("N1")});
        }),
            R"({"notificationIds": ["N2", "N1"]})"),
        nothingBack("markNotificationsDoneKeepsDuplicates", "MarkNotificationsDone",
            briefly([](APIClient& c) {
                // The duplicate N1 is kept rather than removed.
                return c.markNotificationsDone(notificationArguments({"N1", "N2", "N1"}));
            }),
            R"({"notificationIds": ["N1", "N2", "N1"]})"),
        nothingBack("markNoNotificationsDone", "MarkNotificationsDone",
            briefly([](APIClient& c) { return c.markNotificationsDone(QList<api::Notification>()); }),
            R"({"notificationIds": []})"),
        nothingBack("markNotificationsUndone", "MarkNotificationsUndone", briefly([](APIClient& c) {
            // The Notification-list overload sends only the models' ids, in order.
            return c.markNotificationsUndone(notificationArguments({"N1", "N2"}));
        }),
            R"({"notificationIds": ["N1", "N2"]})"),
        modelBack("postTopLevelComment", "PostCommentToVideo", briefly([](APIClient& c) {
            // With no parent and no range, parentCommentId, startTimestamp and endTimestamp are
            // still sent, as explicit nulls rather than left out.
            return c.postComment(videoArgument(), std::nullopt, QStringLiteral("Nice intro"), std::nullopt);
        }),
            R"({"videoId": "V7", "body": "Nice intro", "parentCommentId": null, "startTimestamp": null,
                "endTimestamp": null})",
            "Q29tbWVudDox", "data.result.comment.createdAt"),
        modelBack("postReplyOverARange", "PostCommentToVideo", briefly([](APIClient& c) {
            // TimeRange {1500, 4200} splits into startTimestamp 1500 and endTimestamp 4200, and
            // the parent comment's id fills parentCommentId.
            return c.postComment(
                videoArgument(), commentArgument(), QStringLiteral("Agreed"), api::TimeRange {1500, 4200});
        }),
            R"({"videoId": "V7", "body": "Agreed", "parentCommentId": "Q29tbWVudDox", "startTimestamp": 1500,
                "endTimestamp": 4200})",
            "Q29tbWVudDox", "data.result.comment.author"),
        modelBack("postCommentOnAHighlight", "PostCommentToHighlight", briefly([](APIClient& c) {
            // A highlight switches the operation to PostCommentToHighlight, which sends only
            // highlightId and body, with no video id. Its outcome is a different comment id from
            // the video rows.
            return c.postComment(videoArgument(), highlightArgument(), QStringLiteral("Wow"));
        }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE=", "body": "Wow"})", "Q29tbWVudDo5",
            "data.result.comment.id"),
        nothingBack("removeComment", "RemoveComment",
            briefly([](APIClient& c) { return c.removeComment(commentArgument()); }),
            R"({"commentId": "Q29tbWVudDox"})"),
        modelBack("createHighlight", "AddHighlightToVideo", briefly([](APIClient& c) {
            // The title and both ends of the range are sent. The outcome is the shared highlight
            // prefix followed by "unsubscribed".
            return c.createHighlight(videoArgument(), QStringLiteral("Reveal"), api::TimeRange {7000, 8000});
        }),
            R"({"videoId": "V7", "title": "Reveal", "startTimestamp": 7000, "endTimestamp": 8000})",
            highlightValue + "unsubscribed", "data.result.highlight.rangeEnd"),
        modelBack("createUntitledHighlight", "AddHighlightToVideo", briefly([](APIClient& c) {
            // A missing title is sent as null, and a range starting at 0 still sends
            // startTimestamp 0.
            return c.createHighlight(videoArgument(), std::nullopt, api::TimeRange {0, 500});
        }),
            R"({"videoId": "V7", "title": null, "startTimestamp": 0, "endTimestamp": 500})",
            highlightValue + "unsubscribed", "data.result.highlight.author"),
        modelBack("updateHighlightWithoutTitle", "UpdateHighlightTitle",
            briefly([](APIClient& c) { return c.updateHighlight(highlightArgument(), std::nullopt); }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE=", "title": null})", "SGlnaGxpZ2h0OjE= untitled unsubscribed",
            "data.result.highlight.url"),
        nothingBack("removeHighlight", "RemoveHighlight",
            briefly([](APIClient& c) { return c.removeHighlight(highlightArgument()); }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE="})"),
        modelBack("createChapter", "CreateChapter", briefly([](APIClient& c) {
            // The time argument goes out under the variable name "timestamp". The outcome is the
            // chapter's id and title.
            return c.createChapter(videoArgument(), QStringLiteral("Intro"), 90500);
        }),
            R"({"videoId": "V7", "title": "Intro", "timestamp": 90500})", "Q2hhcHRlcjox Intro",
            "data.result.chapter.time"),
        modelBack("updateChapter", "UpdateChapter", briefly([](APIClient& c) {
            // Only the chapter's id and the new title are sent. The outcome shows the title the
            // answer holds.
            return c.updateChapter(chapterArgument(), QStringLiteral("Welcome"));
        }),
            R"({"chapterId": "Q2hhcHRlcjox", "title": "Welcome"})", "Q2hhcHRlcjox Welcome",
            "data.result.chapter.title"),
        nothingBack("removeChapter", "RemoveChapter",
            briefly([](APIClient& c) { return c.removeChapter(chapterArgument()); }),
            R"({"chapterId": "Q2hhcHRlcjox"})"),
        modelBack("subscribeToCommentThread", "SubscribeToCommentThread",
            briefly([](APIClient& c) { return c.subscribeToCommentThread(threadArgument(false)); }),
            R"({"commentId": "Q29tbWVudDox"})", "Q29tbWVudDox subscribed",
            "data.result.comment.viewerIsSubscribed"),
        modelBack("unsubscribeFromCommentThread", "UnsubscribeFromCommentThread",
            briefly([](APIClient& c) { return c.unsubscribeFromCommentThread(threadArgument(true)); }),
            R"({"commentId": "Q29tbWVudDox"})", "Q29tbWVudDox unsubscribed", "data.result.comment"),
        modelBack("toggleSubscriptionForASubscribedThread", "UnsubscribeFromCommentThread",
            briefly([](APIClient& c) { return c.toggleSubscriptionForCommentThread(threadArgument(true)); }),
            R"({"commentId": "Q29tbWVudDox"})", "Q29tbWVudDox unsubscribed", "data.result.comment.id"),
        modelBack("toggleSubscriptionForAnotherThread", "SubscribeToCommentThread",
            briefly([](APIClient& c) { return c.toggleSubscriptionForCommentThread(threadArgument(false)); }),
            R"({"commentId": "Q29tbWVudDox"})", "Q29tbWVudDox subscribed", "data.result.comment.id"),
        modelBack("subscribeToHighlightThread", "SubscribeToHighlightThread",
            briefly([](APIClient& c) { return c.subscribeToHighlightThread(highlightArgument(false)); }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE="})", highlightValue + "subscribed",
            "data.result.highlight.viewerIsSubscribed"),
        modelBack("unsubscribeFromHighlightThread", "UnsubscribeFromHighlightThread",
            briefly([](APIClient& c) { return c.unsubscribeFromHighlightThread(highlightArgument(true)); }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE="})", highlightValue + "unsubscribed",
            "data.result.highlight"),
        modelBack("toggleSubscriptionForASubscribedHighlight", "UnsubscribeFromHighlightThread",
            briefly(
                [](APIClient& c) { return c.toggleSubscriptionForHighlightThread(highlightArgument(true)); }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE="})", highlightValue + "unsubscribed",
            "data.result.highlight.id"),
        modelBack("toggleSubscriptionForAnotherHighlight", "SubscribeToHighlightThread",
            briefly([](APIClient& c) {
                // An unsubscribed highlight toggles to SubscribeToHighlightThread.
                return c.toggleSubscriptionForHighlightThread(highlightArgument(false));
            }),
            R"({"highlightId": "SGlnaGxpZ2h0OjE="})", highlightValue + "subscribed",
            "data.result.highlight.id"),
        nothingBack("subscribeToASeries", "SubscribeToSubscribable",
            briefly([](APIClient& c) { return c.subscribeToSubscribable(seriesArgument(false)); }),
            R"({"subscribableId": "S1"})"),
        nothingBack("unsubscribeFromATag", "UnsubscribeFromSubscribable",
            briefly([](APIClient& c) { return c.unsubscribeFromSubscribable(tagArgument(true)); }),
            R"({"subscribableId": "VGFnOjE="})"),
        {"toggleSubscriptionOnAnUnsubscribedTag", "SubscribeToSubscribable",
            briefly([](APIClient& c) { return c.toggleSubscription(tagArgument(false)); }),
            R"({"subscribableId": "VGFnOjE="})", "success", "data.result", "mutationError", "data.result",
            "success", "data.result.errors"},
        {"toggleSubscriptionOnASubscribedSeries", "UnsubscribeFromSubscribable",
            briefly([](APIClient& c) { return c.toggleSubscription(seriesArgument(true)); }),
            R"({"subscribableId": "S1"})", "success", "data.result", "mutationError", "data.result",
            "success", "data.result.errors"},
        // The one mutation that tells its errors' messages.
        {"createTag", "CreateTag",
            briefly([](APIClient& c) { return c.createTag(QStringLiteral("roadmap")); }),
            R"({"name": "roadmap"})", "roadmap", "data.result", "graphQL: Name is taken\nName is too short",
            "data.result", "invalidResponse", "data.result.tag.publicTaggings"},
    };
    return cases;
}

} // namespace tarnvik::apitest
