// The channel's tags and the taggings of one tag.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/Client/ResponseObjects.h"
#include "Api/GraphQL/Mutations/CreateTagMutation.h"
#include "Api/GraphQL/Queries/PrivateTaggingsQuery.h"
#include "Api/GraphQL/Queries/PublicTaggingsQuery.h"
#include "Api/GraphQL/Queries/TaggingsQuery.h"
#include "Api/GraphQL/Queries/TagsQuery.h"

namespace tarnvik::api {

namespace {

// A new tag the service refused says why: its messages, one per line, rather than mutationError.
Tag createdTag(const graphql::CreateTagMutation::Data& data)
{
    // The payload is read directly, not through requireObject, so that its error messages can be
    // kept.
    const std::optional<graphql::CreateTagMutation::Data::Result> payload = data.result();
    // Errors take precedence over any tag in the same payload. For example, two errors "a" and "b"
    // become "a\nb" in APIError::graphQL.
    if (payload && !payload->errors().isEmpty()) {
        QStringList messages;
        for (const auto& error : payload->errors())
            messages.append(error.message());
        throw APIError::graphQL(messages.join(u'\n'));
    }
    // With errors already ruled out, requireObject can only throw invalidResponse here, for a
    // missing payload or a missing tag.
    return Tag::fromFragment(
        requireObject(payload, [](const auto& result) { return result.tag(); }).fragments().tagFragment());
}

// The node of a taggings query as the tag it must be.
template <typename Node>
auto taggedNode(const std::optional<Node>& node)
{
    // Runs two checks in order: a null node throws invalidResponse, and so does a node that is not
    // a Tag.
    return required(required(node).asTag());
}

} // namespace

QCoro::Task<Tag> APIClient::createTag(QString name, Cancellation cancellation)
{
    // createdTag is the converter, so a name the service refuses surfaces as a graphQL error
    // carrying the service's text.
    return request(graphql::CreateTagMutation(std::move(name)), std::move(cancellation), createdTag);
}

QCoro::Task<PaginatedCollection<Tag>> APIClient::fetchTags(
    std::optional<QString> after, Cancellation cancellation)
{
    // The channel's tag connection must be present. A missing one throws invalidResponse, unlike
    // the video lists that fall back to empty pages.
    return request(graphql::TagsQuery(std::move(after)), std::move(cancellation),
        [](const graphql::TagsQuery::Data& data) { return pageFromData(required(data.channel().result())); });
}

QCoro::Task<Taggings> APIClient::fetchTaggings(const Tag& tag, Cancellation cancellation)
{
    // Returns all taggings of the tag in one answer, built from the node after checking that it is
    // a Tag.
    return request(graphql::TaggingsQuery(tag.id), std::move(cancellation),
        [](const graphql::TaggingsQuery::Data& data) { return Taggings::fromData(taggedNode(data.node())); });
}

QCoro::Task<PaginatedCollection<Tagging>> APIClient::fetchSharedTaggings(
    const Tag& tag, std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::PublicTaggingsQuery(tag.id, std::move(after)), std::move(cancellation),
        [](const graphql::PublicTaggingsQuery::Data& data) {
            // publicTaggings is read with no presence check, unlike the private list below.
            return pageFromFragment(
                taggedNode(data.node()).publicTaggings().fragments().taggingPageFragment());
        });
}

QCoro::Task<PaginatedCollection<Tagging>> APIClient::fetchPrivateTaggings(
    const Tag& tag, std::optional<QString> after, Cancellation cancellation)
{
    return request(graphql::PrivateTaggingsQuery(tag.id, std::move(after)), std::move(cancellation),
        [](const graphql::PrivateTaggingsQuery::Data& data) {
            // Private taggings may be absent from the answer, and absence throws invalidResponse
            // instead of giving an empty page.
            const auto page = required(taggedNode(data.node()).privateTaggings());
            return pageFromFragment(page.fragments().taggingPageFragment());
        });
}

} // namespace tarnvik::api
