// One video of the service, whole, and the chat of the meeting it recorded.
#include "Api/Client/APIClient.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Queries/VideoQuery.h"
#include "Api/GraphQL/Queries/VideoZoomChatsQuery.h"

namespace tarnvik::api {

// A missing node fails with notFound. The node, seen as a video, then goes through required before
// its videoNode fragment becomes the model.
QCoro::Task<Video> APIClient::fetchVideo(QString id, Cancellation cancellation)
{
    return request(graphql::VideoQuery(std::move(id)), std::move(cancellation),
        [](const graphql::VideoQuery::Data& data) {
            const auto video = required(presentOr(data.node(), APIError::notFound()).asVideo());
            return Video::fromFragment(video.fragments().videoNode());
        });
}

// after goes to the query exactly as given, together with the video's id; the rest of the video is
// not used.
QCoro::Task<ZoomChatTranscript> APIClient::fetchZoomChats(
    const Video& video, std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::VideoZoomChatsQuery(video.id, std::move(after)), std::move(cancellation),
        [](const graphql::VideoZoomChatsQuery::Data& data) {
            // One notFound covers all three steps. An absent node, a node that is no video and a
            // video without chats all fail with the same error.
            const APIError notFound = APIError::notFound();
            const auto chats = presentOr(
                presentOr(presentOr(data.node(), notFound).asVideo(), notFound).zoomChats(), notFound);
            // Only the zoomChatTranscriptFragment of the chats is read; the model is built from
            // that fragment alone.
            return ZoomChatTranscript::fromFragment(chats.fragments().zoomChatTranscriptFragment());
        });
}

} // namespace tarnvik::api
