#pragma once

#include "Api/Models/PaginatedCollection.h"
#include "Api/Models/User.h"
#include "Api/Models/Video.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarnvik::api::graphql {
class SeriesFragment;
class SeriesPageFragment;
} // namespace tarnvik::api::graphql

namespace tarnvik::api {

// A named sequence of videos on the service with the viewer's subscription, its recent contributors and
// the first page of its watchable videos. The upload window lists series as destinations by `name`,
// uploads into one by `id`, and matches its selection by the whole value.
struct Series {
    QString id;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString name;
    PaginatedCollection<Video> videos; // the first three watchable videos, with the count of all
    bool isSubscribed = false;
    bool hasWatchedLatestVideo = false;
    bool canContribute = false;
    QList<User> recentContributors;

    // Without "watchableVideos" the videos are an empty page; without "recentContributors" or its
    // "nodes" there are none.
    static Series fromFragment(const graphql::SeriesFragment& fragment);

    const QString& remoteObjectId() const { return id; }

    friend bool operator==(const Series&, const Series&) = default;
};

size_t qHash(const Series& series, size_t seed = 0);

// A page of series, as the explore content holds the channel's home series.
PaginatedCollection<Series> pageFromFragment(const graphql::SeriesPageFragment& fragment);

} // namespace tarnvik::api
