// The two forms of a video built from the service's answers.
#include "Api/Core/ConversionError.h"
#include "Api/Core/RequiredValues.h"
#include "Api/Core/StrictUrl.h"
#include "Api/GraphQL/Fragments/SharedVideosPageFragment.h"
#include "Api/GraphQL/Fragments/VideoFragment.h"
#include "Api/GraphQL/Fragments/VideoNode.h"
#include "Api/GraphQL/Fragments/VideoPageFragment.h"
#include "Api/Models/NodeLists.h"
#include "Api/Models/TimelineOrder.h"
#include "Api/Models/Video.h"

namespace tarnvik::api {

namespace {

// Every node type that carries a user fragment converts through the same User::fromFragment.
template <typename Node>
User userOfNode(const Node& node)
{
    return User::fromFragment(node.fragments().userFragment());
}

// Serves both page fragment types, each of which exposes videos() holding nodes that carry a video
// fragment.
template <typename PageFragment>
QList<Video> videosOfPage(const std::optional<PageFragment>& page)
{
    // An absent page gives an empty list, not a failure.
    if (!page)
        return {};
    return nodelists::converted(page->videos(),
        [](const auto& node) { return Video::fromFragment(node.fragments().videoFragment()); });
}

} // namespace

Video Video::fromFragment(const graphql::VideoFragment& fragment)
{
    return converting(u"Video", [&] {
        // Read once so the absence check and the count use the same value; without the connection
        // the count is 0.
        const auto highlights = fragment.highlights();
        // The two points in time and the URL go through requiredDateTime and requiredUrl, which
        // make the conversion fail when they do not parse. Thumbnail and playlist only drop out.
        // The detail fields are left empty for the VideoNode overload to fill.
        return Video {
            .id = fragment.id(),
            .createdAt = requiredDateTime(fragment.createdAt(), u"Video", u"createdAt"),
            .title = fragment.title(),
            .duration = fragment.duration().value_or(0),
            .url = requiredUrl(fragment.url(), u"Video", u"url"),
            .thumbnailUrl = parseStrictUrl(fragment.thumbnailUrl()),
            .presentedAt = requiredDateTime(fragment.presentedAt(), u"Video", u"presentedAt"),
            .uploader = User::fromFragment(fragment.uploader().fragments().userFragment()),
            .isEncoded = fragment.isEncoded(),
            .visibility = fragment.visibility(),
            .isLiked = fragment.isLiked(),
            .isQueued = fragment.isQueued(),
            .lastPlayTime = fragment.lastPlayTime(),
            .width = fragment.width(),
            .height = fragment.height(),
            .highlightsCount = highlights ? highlights->totalCount() : 0,
            .descriptionHtml = QString(),
            .playlistUrl = parseStrictUrl(fragment.playlistUrl()),
            .taggedUsers = nodelists::converted(nodelists::nodesOf(fragment.taggedUsers()),
                [](const auto& node) { return userOfNode(node); }),
            .transcript = std::nullopt,
            .commentThreads = {},
            .highlights = {},
            .collections = {},
            .attachments = {},
            .likedUsers = {},
            .zoomChatTranscript = std::nullopt,
            .chapters = {},
        };
    });
}

Video Video::fromFragment(const graphql::VideoNode& fragment)
{
    // The list form is built before this scope opens, so its failures report from its own "Video"
    // conversion. The steps below then overwrite the fields the list form left empty.
    Video video = fromFragment(fragment.fragments().videoFragment());
    return converting(u"Video", [&] {
        video.descriptionHtml = fragment.descriptionHtml().value_or(QString());
        // Tagged users are rebuilt from the node's own list, replacing those taken from the video
        // fragment.
        video.taggedUsers = nodelists::converted(
            nodelists::nodesOf(fragment.taggedUsers()), [](const auto& node) { return userOfNode(node); });
        video.commentThreads =
            nodelists::converted(nodelists::nodesOf(fragment.commentThreads()), [](const auto& node) {
                return CommentThread::fromFragment(node.fragments().commentThreadFragment());
            });
        // Threads and highlights are each sorted right after conversion, by their start.
        sortByStart(video.commentThreads);
        video.highlights = nodelists::converted(nodelists::nodesOf(fragment.highlights()),
            [](const auto& node) { return Highlight::fromFragment(node.fragments().highlightFragment()); });
        sortByStart(video.highlights);
        video.collections =
            nodelists::converted(nodelists::nodesOf(fragment.collections()), [](const auto& node) {
                return CollectionDetails::fromFragment(node.fragments().collectionDetailsFragment());
            });
        video.attachments = nodelists::converted(nodelists::nodesOf(fragment.attachments()),
            [](const auto& node) { return Attachment::fromFragment(node.fragments().attachmentFragment()); });
        video.likedUsers = nodelists::converted(
            nodelists::nodesOf(fragment.likedUsers()), [](const auto& node) { return userOfNode(node); });
        // A null zoomChats leaves the chat transcript absent rather than empty.
        if (const auto chats = fragment.zoomChats())
            video.zoomChatTranscript =
                ZoomChatTranscript::fromFragment(chats->fragments().zoomChatTranscriptFragment());
        video.chapters = nodelists::converted(nodelists::nodesOf(fragment.chapters()),
            [](const auto& node) { return Chapter::fromFragment(node.fragments().chapterFragment()); });
        // Likewise, a null transcript stays absent.
        if (const auto transcript = fragment.transcript())
            video.transcript = Transcript::fromFragment(*transcript);
        return video;
    });
}

QList<Video> Video::all(const std::optional<graphql::VideoPageFragment>& page)
{
    // Both overloads share videosOfPage; the fragment type only decides which videos() accessor is
    // used.
    return videosOfPage(page);
}

QList<Video> Video::all(const std::optional<graphql::SharedVideosPageFragment>& page)
{
    return videosOfPage(page);
}

} // namespace tarnvik::api
