#pragma once

#include "Api/Models/CollectionDetails.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

#include <QList>

namespace tarnvik::api::graphql {
class CollectionFragment;
}

namespace tarnvik::api {

// One opened collection: its details, the loaded pages of its videos and its child collections (one
// page of them, not paged further). Changes make a new value.
struct Collection {
    CollectionDetails details;
    PaginatedCollection<Video> videos;
    QList<CollectionItem> collections;

    // Without "children" there are no child items; without "videos" the videos are an empty page.
    static Collection fromFragment(const graphql::CollectionFragment& fragment);

    const QString& id() const { return details.id; }
    const QString& remoteObjectId() const { return details.id; }
    // Only what is loaded counts: no videos held and no child items.
    bool isEmpty() const { return videos.isEmpty() && collections.isEmpty(); }
    // The collection with the next page of its videos merged in, its own total count kept.
    Collection appendingVideos(const PaginatedCollection<Video>& page) const;

    friend bool operator==(const Collection&, const Collection&) = default;
};

size_t qHash(const Collection& collection, size_t seed = 0);

// A collection's details with a plain list of videos.
struct CollectionVideos {
    CollectionDetails details;
    QList<Video> videos;

    friend bool operator==(const CollectionVideos&, const CollectionVideos&) = default;
};

size_t qHash(const CollectionVideos& collection, size_t seed = 0);

} // namespace tarnvik::api
