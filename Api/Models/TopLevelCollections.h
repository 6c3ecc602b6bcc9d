#pragma once

#include "Api/GraphQL/Queries/TopLevelCollectionsQuery.h"
#include "Api/Models/CollectionItem.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

#include <QList>

#include <optional>

namespace tarnvik::api {

// The channel's collections without a parent, browsed from the top, and the first videos shared with
// the viewer.
struct TopLevelCollections {
    std::optional<PaginatedCollection<Video>> sharedWithMe; // absent unless asked for and answered
    PaginatedCollection<CollectionItem> collections;

    // Without "topLevelCollections" the collections are an empty page; without the viewer or its page
    // nothing is shared.
    static TopLevelCollections fromData(const graphql::TopLevelCollectionsQuery::Data& data);

    // The "Shared with me" item first when anything is shared, then the collections; built anew each time.
    QList<CollectionItem> allCollections() const;
};

} // namespace tarnvik::api
