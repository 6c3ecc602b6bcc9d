/*
 * Turns what a client operation returned into one short line of text, so that table-driven tests
 * compare strings instead of models. Simple models give only their identifier or name. Composite
 * models join their parts' briefs under fixed labels, and each page ends in " | total | last" or "
 * | total | after <cursor>". outcome runs a BriefCall to its end and returns that brief, or a word
 * for the kind of APIError it threw, so an expected failure is also just a string in a table.
 */
#include "tests/Api/Client/Briefs.h"

#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace tarnvik::apitest {

namespace {

QString subscribed(bool isSubscribed)
{
    return isSubscribed ? QStringLiteral("subscribed") : QStringLiteral("unsubscribed");
}

// "first <a>; second <b>"
QString twoParts(const char* first, const QString& a, const char* second, const QString& b)
{
    // For example, twoParts("users", "U1 U2", "groups", "") gives "users U1 U2; groups ", with the
    // trailing space kept when the second part is empty.
    return QLatin1StringView(first) + u' ' + a + QStringLiteral("; ") + QLatin1StringView(second) + u' ' + b;
}

// graphQL keeps its description because tables state the message. Every kind not listed, such as
// httpError or networkError, falls to "other error: " plus its description.
QString errorCase(const api::APIError& error)
{
    switch (error.kind()) {
    case api::APIErrorKind::graphQL:
        return QStringLiteral("graphQL: ") + error.errorDescription();
    case api::APIErrorKind::invalidResponse:
        return QStringLiteral("invalidResponse");
    case api::APIErrorKind::mutationError:
        return QStringLiteral("mutationError");
    case api::APIErrorKind::notFound:
        return QStringLiteral("notFound");
    default:
        return QStringLiteral("other error: ") + error.errorDescription();
    }
}

} // namespace

QString brief(const api::Video& video)
{
    return video.id;
}

QString brief(const api::Comment& comment)
{
    return comment.id;
}

QString brief(const api::CommentThread& thread)
{
    return thread.id + u' ' + subscribed(thread.isSubscribed);
}

QString brief(const api::Highlight& highlight)
{
    // A highlight without a title shows "untitled", so the expected string always has three words.
    return highlight.id + u' ' + highlight.title.value_or(QStringLiteral("untitled")) + u' '
        + subscribed(highlight.isSubscribed);
}

QString brief(const api::Chapter& chapter)
{
    return chapter.id + u' ' + chapter.title;
}

QString brief(const api::Tag& tag)
{
    return tag.name;
}

QString brief(const api::Tagging& tagging)
{
    // A tagging shows "+comment" right after its id only when it has a comment.
    return tagging.id + (tagging.comment ? QStringLiteral("+comment") : QString());
}

QString brief(const api::Group& group)
{
    return group.name;
}

QString brief(const api::User& user)
{
    return user.id;
}

QString brief(const api::Notification& notification)
{
    return notification.id;
}

QString brief(const api::QueueItem& item)
{
    // A queue item is written as its own id and its video's id joined by ':', as in "Q1:V7".
    return item.id + u':' + item.video.id;
}

QString brief(const api::CollectionItem& item)
{
    QStringList ancestors;
    for (const api::CollectionAncestor& ancestor : item.ancestors)
        ancestors.append(ancestor.name);
    // Ancestors follow the name, each after '<', in list order. A name "Q3" with ancestors A and B
    // gives "Q3<A<B", and with no ancestors just "Q3".
    return item.details.name + (ancestors.isEmpty() ? QString() : u'<' + ancestors.join(u'<'));
}

QString brief(const api::Series& series)
{
    return series.id;
}

QString brief(const api::ZoomChatMessage& message)
{
    return message.id;
}

QString brief(const api::Success&)
{
    return QStringLiteral("success");
}

QString brief(const api::UserProfile& profile)
{
    // The avatar shows only the file name of its URL. A missing isSubscribed is written as
    // "unsubscribed", the same as false.
    return profile.user.name + u' '
        + (profile.largeAvatarUrl ? profile.largeAvatarUrl->fileName() : QStringLiteral("no-avatar")) + u' '
        + subscribed(profile.isSubscribed.value_or(false)) + QStringLiteral("; videos ")
        + brief(profile.videos) + QStringLiteral("; liked ") + brief(profile.liked)
        + QStringLiteral("; tagged ") + brief(profile.tagged);
}

QString brief(const api::UsersAndGroups& usersAndGroups)
{
    return twoParts("users", brief(usersAndGroups.users), "groups", brief(usersAndGroups.groups));
}

QString brief(const api::Notifications& notifications)
{
    return twoParts("undone", brief(notifications.undone), "done", brief(notifications.done));
}

QString brief(const api::Explore& explore)
{
    // The pinned videos and pinned collections share the "pinned" label and are separated only by
    // a space.
    return QStringLiteral("series ") + brief(explore.series) + QStringLiteral("; tags ")
        + brief(explore.topTags) + QStringLiteral("; recent ")
        + (explore.showRecentVideos ? QStringLiteral("shown ") : QStringLiteral("hidden "))
        + brief(explore.recentVideos) + QStringLiteral("; pinned ") + brief(explore.pinnedVideos) + u' '
        + brief(explore.pinnedCollections) + QStringLiteral("; top ") + brief(explore.topLevelCollections)
        + QStringLiteral("; shared ") + brief(explore.sharedWithMe);
}

QString brief(const api::ZoomChatTranscript& transcript)
{
    return brief(transcript.collection);
}

QString brief(const api::Collection& collection)
{
    return collection.details.name + QStringLiteral("; videos ") + brief(collection.videos)
        + QStringLiteral("; children ") + brief(collection.collections);
}

QString brief(const api::TopLevelCollections& collections)
{
    return twoParts("shared", brief(collections.sharedWithMe), "collections", brief(collections.collections));
}

QString brief(const api::Taggings& taggings)
{
    return twoParts("shared", brief(taggings.sharedTaggings), "private", brief(taggings.privateTaggings));
}

QString brief(const api::SearchResults& results)
{
    QStringList items;
    for (const api::SearchItem& item : results.items)
        items.append(std::visit([](const auto& value) { return brief(value); }, item.value));
    return results.request.query + QStringLiteral(": ") + items.join(u' ') + QStringLiteral(" | ")
        + brief(results.pagination);
}

QString brief(const api::ObjectContainer& container)
{
    QStringList members;
    // Only members that are set appear. Their order follows the add calls below, not the answer,
    // as in "video V7, series S1, comment …".
    const auto add = [&](const char* kind, const auto& member) {
        if (member)
            members.append(QLatin1StringView(kind) + u' ' + brief(*member));
    };
    add("video", container.video);
    add("collection", container.collectionItem);
    add("user", container.user);
    add("tag", container.tag);
    add("tagging", container.tagging);
    add("series", container.series);
    add("comment", container.comment);
    add("highlight", container.highlight);
    // A container with no member set gives "empty", never an empty string.
    return members.isEmpty() ? QStringLiteral("empty") : members.join(QStringLiteral(", "));
}

QString brief(const api::Pagination& pagination)
{
    // A page that has more pages but no end cursor shows "after ?".
    return pagination.hasNextPage
        ? QStringLiteral("after ") + pagination.endCursor.value_or(QStringLiteral("?"))
        : QStringLiteral("last");
}

// runTask rethrows the failure of the task. An exception that is neither an APIError nor a
// std::exception is not caught here and leaves the test.
QString outcome(api::APIClient& client, const BriefCall& call)
{
    try {
        return testing::runTask(call(client));
    } catch (const api::APIError& error) {
        return errorCase(error);
    } catch (const std::exception& error) {
        // ADD_FAILURE marks the test failed but goes on. The returned text then also fails the
        // caller's comparison.
        ADD_FAILURE() << "not an APIError: " << error.what();
        return QStringLiteral("not an APIError");
    }
}

} // namespace tarnvik::apitest
