#pragma once

#include "Api/GraphQL/Queries/QueueQuery.h"
#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/Video.h"

#include <QDateTime>
#include <QString>

namespace tarnvik::api {

// One entry of the viewer's queue of videos to watch later.
struct QueueItem {
    QString id; // the entry's, not the video's
    QDateTime queuedAt;
    Video video;

    static QueueItem fromData(const graphql::QueueQuery::Data::Viewer::QueueItem::Node& data);

    friend bool operator==(const QueueItem&, const QueueItem&) = default;
};

size_t qHash(const QueueItem& item, size_t seed = 0);

// A page of the viewer's queue; the query selects no total count, so totalCount is 0.
PaginatedCollection<QueueItem> pageFromData(const graphql::QueueQuery::Data::Viewer::QueueItem& data);

} // namespace tarnvik::api
