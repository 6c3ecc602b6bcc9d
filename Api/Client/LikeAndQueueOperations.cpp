// The viewer's likes and queue of videos to watch later.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/DequeueVideoMutation.h"
#include "Api/GraphQL/Mutations/EnqueueVideoMutation.h"
#include "Api/GraphQL/Mutations/LikeVideoMutation.h"
#include "Api/GraphQL/Mutations/UnlikeVideoMutation.h"

namespace tarnvik::api {

// Likes the video by its id. resultPayloadChecked throws mutationError on payload errors and
// treats a missing payload as done.
QCoro::Task<> APIClient::likeVideo(const Video& video, Cancellation cancellation)
{
    return request(graphql::LikeVideoMutation(video.id), std::move(cancellation), resultPayloadChecked);
}

QCoro::Task<> APIClient::unlikeVideo(const Video& video, Cancellation cancellation)
{
    return request(graphql::UnlikeVideoMutation(video.id), std::move(cancellation), resultPayloadChecked);
}

// The choice rests on the isLiked flag of this copy of the video, and the service's current state
// is not read first. A liked copy is unliked; any other is liked.
QCoro::Task<> APIClient::toggleLike(const Video& video, Cancellation cancellation)
{
    return video.isLiked ? unlikeVideo(video, std::move(cancellation))
                         : likeVideo(video, std::move(cancellation));
}

// Adds the video to the viewer's queue by its id, checked the same way as a like.
QCoro::Task<> APIClient::enqueueVideo(const Video& video, Cancellation cancellation)
{
    return request(graphql::EnqueueVideoMutation(video.id), std::move(cancellation), resultPayloadChecked);
}

QCoro::Task<> APIClient::dequeueVideo(const Video& video, Cancellation cancellation)
{
    return request(graphql::DequeueVideoMutation(video.id), std::move(cancellation), resultPayloadChecked);
}

// Follows the same pattern as toggleLike, using isQueued: a queued copy is dequeued, any other is
// enqueued.
QCoro::Task<> APIClient::toggleQueue(const Video& video, Cancellation cancellation)
{
    return video.isQueued ? dequeueVideo(video, std::move(cancellation))
                          : enqueueVideo(video, std::move(cancellation));
}

} // namespace tarnvik::api
