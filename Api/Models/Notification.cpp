/*
 * Turns notification fragments into models, one at a time and as pages, and builds the viewer's
 * done and undone pages from one query answer. A notification's target becomes an ObjectContainer.
 * viewableIds picks identifiers from it by a fixed order of kinds. toggleState changes only the
 * local state. Pages go through convertedUncountedPage, so their totalCount stays 0, and a page
 * the answer leaves out becomes the default empty page.
 */
#include "Api/Models/Notification.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/NotificationFragment.h"
#include "Api/GraphQL/Fragments/NotificationPageFragment.h"
#include "Api/Models/NodeLists.h"

namespace tarnvik::api {

namespace {

// Serves both viewer fields, whose types differ; an absent page gives the default page: no
// elements, default pagination, totalCount 0.
template <typename Page>
PaginatedCollection<Notification> optionalNotificationPage(const std::optional<Page>& page)
{
    if (!page)
        return {};
    return pageFromFragment(page->fragments().notificationPageFragment());
}

} // namespace

Notification Notification::fromFragment(const graphql::NotificationFragment& fragment)
{
    return converting(u"Notification", [&] {
        // The actor is optional, so a notification without one keeps actor empty, while the target
        // below is converted with no presence check.
        const auto actor = fragment.actor();
        return Notification {
            .id = fragment.id(),
            .state = fragment.state(),
            .createdAt = requiredDateTime(fragment.createdAt(), u"Notification", u"createdAt"),
            .updatedAt = requiredDateTime(fragment.updatedAt(), u"Notification", u"updatedAt"),
            .title = fragment.title(),
            .subtitle = fragment.subtitle(),
            .body = fragment.body(),
            .reason = fragment.reason(),
            .actor =
                actor ? std::optional(User::fromFragment(actor->fragments().userFragment())) : std::nullopt,
            .participants = nodelists::converted(nodelists::nodesOf(fragment.participants()),
                [](const auto& node) { return User::fromFragment(node.fragments().userFragment()); }),
            .object = ObjectContainer::fromFragment(fragment.target().fragments().notificationItemFragment()),
            .url = requiredUrl(fragment.url(), u"Notification", u"url"),
        };
    });
}

void Notification::toggleState()
{
    // For example, done becomes undone and undone becomes done; updatedAt is not changed here,
    // which is what touch is for.
    state = isDone() ? graphql::NotificationState::undone : graphql::NotificationState::done;
}

QStringList Notification::viewableIds() const
{
    // The order matters when several members are set: a comment or highlight target also sets
    // video, so this branch wins and returns the video's id, not the comment's.
    if (object.video)
        return {object.video->id};
    if (object.collectionItem)
        return {object.collectionItem->details.id};
    if (object.comment)
        return {object.comment->id};
    if (object.highlight)
        return {object.highlight->id};
    // The only two-id case: the tagging's id first, then the tagged video's.
    if (object.tagging)
        return {object.tagging->id, object.tagging->video.id};
    if (object.series)
        return {object.series->id};
    // Reached by user and tag targets and by a container with no member set.
    return {};
}

size_t qHash(const Notification& notification, size_t seed)
{
    return hashFields(seed, notification.id, notification.state, notification.createdAt,
        notification.updatedAt, notification.title, notification.subtitle, notification.body,
        notification.reason, notification.actor, notification.participants, notification.object,
        notification.url);
}

PaginatedCollection<Notification> pageFromFragment(const graphql::NotificationPageFragment& fragment)
{
    // The page fragment selects no total count, hence the uncounted variant; null nodes are
    // skipped and order is kept.
    return convertedUncountedPage(fragment, [](const graphql::NotificationPageFragment& page) {
        return nodelists::converted(page.nodes(), [](const auto& node) {
            return Notification::fromFragment(node.fragments().notificationFragment());
        });
    });
}

Notifications Notifications::fromData(const graphql::NotificationsAllQuery::Data& data)
{
    return converting(u"Notifications", [&] {
        const auto viewer = data.viewer();
        Notifications notifications;
        notifications.done = optionalNotificationPage(viewer.done());
        notifications.undone = optionalNotificationPage(viewer.undone());
        return notifications;
    });
}

} // namespace tarnvik::api
