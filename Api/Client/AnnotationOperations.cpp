// What the viewer writes onto a video (comments, highlights and chapters), and the threads of comments
// and highlights the viewer follows.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/AddHighlightToVideoMutation.h"
#include "Api/GraphQL/Mutations/CreateChapterMutation.h"
#include "Api/GraphQL/Mutations/PostCommentToHighlightMutation.h"
#include "Api/GraphQL/Mutations/PostCommentToVideoMutation.h"
#include "Api/GraphQL/Mutations/RemoveChapterMutation.h"
#include "Api/GraphQL/Mutations/RemoveCommentMutation.h"
#include "Api/GraphQL/Mutations/RemoveHighlightMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToCommentThreadMutation.h"
#include "Api/GraphQL/Mutations/SubscribeToHighlightThreadMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromCommentThreadMutation.h"
#include "Api/GraphQL/Mutations/UnsubscribeFromHighlightThreadMutation.h"
#include "Api/GraphQL/Mutations/UpdateChapterMutation.h"
#include "Api/GraphQL/Mutations/UpdateHighlightTitleMutation.h"

namespace tarnvik::api {

namespace {

// The comment, highlight, chapter or comment thread a payload returns, as the service holds it afterwards.
constexpr auto postedComment = resultObject([](const auto& payload) { return payload.comment(); },
    [](const auto& fragments) { return Comment::fromFragment(fragments.commentFragment()); });
// The highlight comes from the payload's highlight field. Create, title update and both
// highlight-thread subscriptions use it, so all four return the highlight as the service holds it
// after the mutation.
constexpr auto savedHighlight = resultObject([](const auto& payload) { return payload.highlight(); },
    [](const auto& fragments) { return Highlight::fromFragment(fragments.highlightFragment()); });
constexpr auto savedChapter = resultObject([](const auto& payload) { return payload.chapter(); },
    [](const auto& fragments) { return Chapter::fromFragment(fragments.chapterFragment()); });
// The unsubscribe payloads declare their thread never null; a missing payload is still invalidResponse.
constexpr auto subscribedThread = resultObject([](const auto& payload) { return payload.comment(); },
    [](const auto& fragments) { return CommentThread::fromFragment(fragments.commentThreadFragment()); });

} // namespace

QCoro::Task<Comment> APIClient::postComment(const Video& video, const std::optional<Comment>& replyTo,
    QString body, std::optional<TimeRange> timeRange, Cancellation cancellation)
{
    // Each optional becomes nullopt when its source is absent: without replyTo the comment is
    // top-level. Start and end both come from one TimeRange, so they are sent together or not at
    // all. For example, a range of start 1000 and end 4000 sends 1000 and 4000 milliseconds
    // unchanged.
    graphql::PostCommentToVideoMutation mutation(video.id, std::move(body),
        replyTo ? std::optional(replyTo->id) : std::nullopt,
        timeRange ? std::optional(timeRange->start) : std::nullopt,
        timeRange ? std::optional(timeRange->end) : std::nullopt);
    // postedComment builds the returned Comment from the payload's comment fragment. A payload
    // error fails with mutationError, and a missing payload or comment fails with invalidResponse.
    return request(std::move(mutation), std::move(cancellation), postedComment);
}

// The video parameter goes unused; the highlight's id alone tells the service where the comment
// belongs.
QCoro::Task<Comment> APIClient::postComment(
    const Video&, const Highlight& highlight, QString body, Cancellation cancellation)
{
    return request(graphql::PostCommentToHighlightMutation(highlight.id, std::move(body)),
        std::move(cancellation), postedComment);
}

QCoro::Task<> APIClient::removeComment(const Comment& comment, Cancellation cancellation)
{
    // resultPayloadChecked returns nothing: payload errors throw mutationError, and a missing
    // payload counts as done.
    return request(graphql::RemoveCommentMutation(comment.id), std::move(cancellation), resultPayloadChecked);
}

QCoro::Task<Highlight> APIClient::createHighlight(
    const Video& video, std::optional<QString> title, TimeRange timeRange, Cancellation cancellation)
{
    // Unlike postComment, the time range is required here, while the title may be nullopt and is
    // passed on as given.
    return request(
        graphql::AddHighlightToVideoMutation(video.id, std::move(title), timeRange.start, timeRange.end),
        std::move(cancellation), savedHighlight);
}

QCoro::Task<Highlight> APIClient::updateHighlight(
    const Highlight& highlight, std::optional<QString> title, Cancellation cancellation)
{
    return request(graphql::UpdateHighlightTitleMutation(highlight.id, std::move(title)),
        std::move(cancellation), savedHighlight);
}

QCoro::Task<> APIClient::removeHighlight(const Highlight& highlight, Cancellation cancellation)
{
    return request(
        graphql::RemoveHighlightMutation(highlight.id), std::move(cancellation), resultPayloadChecked);
}

// The timestamp is passed through unchanged, in whole milliseconds like the other annotation
// times.
QCoro::Task<Chapter> APIClient::createChapter(
    const Video& video, QString title, qint64 timestamp, Cancellation cancellation)
{
    return request(graphql::CreateChapterMutation(video.id, std::move(title), timestamp),
        std::move(cancellation), savedChapter);
}

QCoro::Task<Chapter> APIClient::updateChapter(
    const Chapter& chapter, QString title, Cancellation cancellation)
{
    return request(
        graphql::UpdateChapterMutation(chapter.id, std::move(title)), std::move(cancellation), savedChapter);
}

QCoro::Task<> APIClient::removeChapter(const Chapter& chapter, Cancellation cancellation)
{
    return request(graphql::RemoveChapterMutation(chapter.id), std::move(cancellation), resultPayloadChecked);
}

// Subscribe and unsubscribe both read the thread from the payload's comment field through
// subscribedThread, so each returns the thread with its subscription state as the service now
// holds it.
QCoro::Task<CommentThread> APIClient::subscribeToCommentThread(
    const CommentThread& thread, Cancellation cancellation)
{
    return request(
        graphql::SubscribeToCommentThreadMutation(thread.id), std::move(cancellation), subscribedThread);
}

QCoro::Task<CommentThread> APIClient::unsubscribeFromCommentThread(
    const CommentThread& thread, Cancellation cancellation)
{
    return request(
        graphql::UnsubscribeFromCommentThreadMutation(thread.id), std::move(cancellation), subscribedThread);
}

QCoro::Task<CommentThread> APIClient::toggleSubscriptionForCommentThread(
    const CommentThread& thread, Cancellation cancellation)
{
    // The flag is read once, at call time, from the model the caller holds. If isSubscribed is
    // true, the unsubscribe mutation is sent; a stale model sends what its stale flag implies.
    return thread.isSubscribed ? unsubscribeFromCommentThread(thread, std::move(cancellation))
                               : subscribeToCommentThread(thread, std::move(cancellation));
}

QCoro::Task<Highlight> APIClient::subscribeToHighlightThread(
    const Highlight& highlight, Cancellation cancellation)
{
    return request(
        graphql::SubscribeToHighlightThreadMutation(highlight.id), std::move(cancellation), savedHighlight);
}

QCoro::Task<Highlight> APIClient::unsubscribeFromHighlightThread(
    const Highlight& highlight, Cancellation cancellation)
{
    return request(graphql::UnsubscribeFromHighlightThreadMutation(highlight.id), std::move(cancellation),
        savedHighlight);
}

QCoro::Task<Highlight> APIClient::toggleSubscriptionForHighlightThread(
    const Highlight& highlight, Cancellation cancellation)
{
    // Same choice as for comment threads: isSubscribed true sends the unsubscribe mutation, false
    // the subscribe one. Both return the highlight as the service holds it afterwards.
    return highlight.isSubscribed ? unsubscribeFromHighlightThread(highlight, std::move(cancellation))
                                  : subscribeToHighlightThread(highlight, std::move(cancellation));
}

} // namespace tarnvik::api
