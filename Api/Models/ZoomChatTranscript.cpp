/*
 * Converts one page of a meeting's chat from its GraphQL fragment: convertedPage builds the
 * paginated collection and hands each page's nodes to chatMessage, which makes one message per
 * node. Both types hash every field their defaulted operator== compares.
 */
#include "Api/Models/ZoomChatTranscript.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/ZoomChatTranscriptFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

namespace {

ZoomChatMessage chatMessage(const graphql::ZoomChatTranscriptFragment::Node& node)
{
    return converting(u"ZoomChatMessage", [&] {
        // A node with no author gives a message whose author is empty; its speakerName is still
        // copied.
        const auto author = node.author();
        return ZoomChatMessage {
            .id = node.id(),
            .startTime = node.startTime(),
            .author =
                author ? std::optional(User::fromFragment(author->fragments().userFragment())) : std::nullopt,
            .speakerName = node.speakerName(),
            .avatarColor = node.avatarColor(),
            .bodyHtml = node.bodyHtml(),
        };
    });
}

} // namespace

ZoomChatTranscript ZoomChatTranscript::fromFragment(const graphql::ZoomChatTranscriptFragment& fragment)
{
    // The lambda takes the page generically and turns its nodes into messages through
    // nodelists::converted.
    return ZoomChatTranscript {.collection = convertedPage(fragment, [](const auto& page) {
        return nodelists::converted(page.nodes(), &chatMessage);
    })};
}

size_t qHash(const ZoomChatMessage& message, size_t seed)
{
    return hashFields(seed, message.id, message.startTime, message.author, message.speakerName,
        message.avatarColor, message.bodyHtml);
}

size_t qHash(const ZoomChatTranscript& transcript, size_t seed)
{
    return hashFields(seed, transcript.collection);
}

} // namespace tarnvik::api
