#pragma once

#include "Api/Models/User.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class ViewerFragment;
}

namespace tarnvik::api {

// The signed-in user as the service describes the owner of the access token. The session keeps it and
// stores its JSON form in the session archive, so that form is read back at the next launch.
struct Viewer {
    QString id;
    QString analyticsId; // only kept and stored
    QString name;
    QString email; // always present, unlike a User's
    std::optional<QUrl> avatarUrl; // asked for at size 256
    bool canUploadVideos = true;

    // An avatar text that is no URL leaves the avatar out; "canUploadVideos" null allows uploading.
    static Viewer fromFragment(const graphql::ViewerFragment& fragment);

    // The viewer as a user: its id, name, e-mail and avatar, no mention.
    User asUser() const;

    // {"id", "analyticsId", "name", "email", "avatarUrl", "canUploadVideos"}; "avatarUrl" only when
    // present, "canUploadVideos" always.
    QJsonObject toJson() const;

    // "Viewer(id: \"…\", analyticsId: \"…\", name: \"…\", email: \"…\", avatarUrl: nil,
    // canUploadVideos: true)"; an avatar's address is shown with its query values redacted.
    QString debugDescription() const;
    // The four texts are required; "avatarUrl" may be missing or null but not a text that is no URL;
    // "canUploadVideos" missing or null is true. Throws util::DecodingError.
    static Viewer fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const Viewer&, const Viewer&) = default;
};

size_t qHash(const Viewer& viewer, size_t seed = 0);

} // namespace tarnvik::api
