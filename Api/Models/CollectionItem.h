#pragma once

#include "Api/GraphQL/Queries/CollectionsQuery.h"
#include "Api/Models/CollectionDetails.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class CollectionItemFragment;
class CollectionPageFragment;
} // namespace tarnvik::api::graphql

namespace tarnvik::api {

// One link of the chain of collections above another one.
struct CollectionAncestor {
    QString id;
    QString name;

    const QString& remoteObjectId() const { return id; }

    friend bool operator==(const CollectionAncestor&, const CollectionAncestor&) = default;
};

size_t qHash(const CollectionAncestor& ancestor, size_t seed = 0);

// A collection as listed: its details, the thumbnails of its first videos and its counts.
struct CollectionItem {
    // The identifier of the "Shared with me" item that stands for the videos shared with the viewer.
    static inline const QString sharedWithMeId = QStringLiteral("shared-with-me");

    CollectionDetails details;
    QList<QUrl> thumbnailUrls; // in the order of their videos
    qint64 videosTotalCount = 0; // the collection's videos on the service
    qint64 collectionsTotalCount = 0; // its child collections on the service
    QList<CollectionAncestor> ancestors; // empty for a top-level collection

    // Counts 0 without their objects; thumbnails only from videos whose text parses as a URL; no
    // ancestors (the fragment carries none).
    static CollectionItem fromFragment(const graphql::CollectionItemFragment& fragment);
    // An entry of the Collections query: the item with the ancestors the entry lists, in their order.
    static CollectionItem fromData(const graphql::CollectionsQuery::Data::Channel::Collection::Node& data);
    // The items of a page; none without a page or its list.
    static QList<CollectionItem> all(const std::optional<graphql::CollectionPageFragment>& page);
    // The "Shared with me" pseudo item of a page of shared videos: every thumbnail the page's videos
    // have, the page's total count, secret false, subscribed true, top level.
    static CollectionItem sharedWithMe(const PaginatedCollection<Video>& videos);

    const QString& id() const { return details.id; }
    const QString& name() const { return details.name; }
    const QString& remoteObjectId() const { return details.id; }
    bool isTopLevel() const { return ancestors.isEmpty(); }
    bool isSubCollection() const { return !ancestors.isEmpty(); }

    friend bool operator==(const CollectionItem&, const CollectionItem&) = default;
};

size_t qHash(const CollectionItem& item, size_t seed = 0);

// A page of collection items (their ancestors empty), as the explore content and the top-level
// collections hold them.
PaginatedCollection<CollectionItem> pageFromFragment(const graphql::CollectionPageFragment& fragment);
// A page of the Collections query, each item with its ancestors; the query selects no total count, so
// totalCount is 0.
PaginatedCollection<CollectionItem> pageFromData(
    const graphql::CollectionsQuery::Data::Channel::Collection& data);

} // namespace tarnvik::api
