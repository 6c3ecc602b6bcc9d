#pragma once

#include "Api/GraphQL/Queries/ExploreQuery.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Series.h"
#include "Api/Models/Tag.h"
#include "Api/Models/Video.h"

#include <QList>

namespace tarnvik::api {

// A channel's explore page in one answer: home series, most used tags, pinned and recent videos,
// pinned and top-level collections, and the first videos shared with the viewer.
struct Explore {
    PaginatedCollection<Series> series;
    QList<Tag> topTags;
    bool showRecentVideos = false;
    QList<Video> pinnedVideos;
    QList<CollectionItem> topLevelCollections;
    QList<CollectionItem> pinnedCollections;
    QList<Video> recentVideos; // filled whatever showRecentVideos says
    PaginatedCollection<Video> sharedWithMe;

    // Absent pages and lists are empty; top tags keep only the entries of type "Tag".
    static Explore fromData(const graphql::ExploreQuery::Data& data);

    // Nothing to show: tags and the recent-videos switch play no part.
    bool isEmpty() const;
};

} // namespace tarnvik::api
