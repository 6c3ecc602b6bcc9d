#pragma once

#include "Api/GraphQL/Queries/TagsQuery.h"
#include "Api/Models/PaginatedCollection.h"

#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class TagFragment;
}

namespace tarnvik::api {

// A named label users attach to videos, with the number of its public taggings and the viewer's
// subscription to it.
struct Tag {
    QString id;
    QString name;
    qint64 count = 0; // the service's count of public taggings, never the taggings held
    std::optional<QString> taggableHtml; // always present on a converted tag
    bool isSubscribed = false;

    static Tag fromFragment(const graphql::TagFragment& fragment);

    const QString& remoteObjectId() const { return id; }

    friend bool operator==(const Tag&, const Tag&) = default;
};

size_t qHash(const Tag& tag, size_t seed = 0);

// A page of the channel's tags.
PaginatedCollection<Tag> pageFromData(const graphql::TagsQuery::Data::Channel::Result& data);

// An identifier of a subscription to a thread.
struct ThreadSubscription {
    QString id;

    friend bool operator==(const ThreadSubscription&, const ThreadSubscription&) = default;
};

size_t qHash(const ThreadSubscription& subscription, size_t seed = 0);

} // namespace tarnvik::api
