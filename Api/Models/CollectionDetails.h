#pragma once

#include <QString>

#include <optional>

namespace tarnvik::api::graphql {
class CollectionDetailsFragment;
}

namespace tarnvik::api {

// The identity and settings of one collection (a named folder of videos): what a video lists as its
// collections and what every collection model carries as its details.
struct CollectionDetails {
    QString id;
    QString name;
    std::optional<QString> description;
    bool isSecret = false;
    bool isSubscribed = false; // the signed-in viewer follows the collection

    static CollectionDetails fromFragment(const graphql::CollectionDetailsFragment& fragment);

    const QString& remoteObjectId() const { return id; }

    friend bool operator==(const CollectionDetails&, const CollectionDetails&) = default;
};

size_t qHash(const CollectionDetails& details, size_t seed = 0);

} // namespace tarnvik::api
