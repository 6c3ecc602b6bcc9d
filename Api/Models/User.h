#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class UserFragment;
}

namespace tarnvik::api {

// A person, or an actor the service shows as "UnknownUser": an identifier and a name, and, for real
// users, an e-mail address and the HTML of a mention. Most models hold users (authors, uploaders,
// subscribers, tagged and liking users).
struct User {
    QString id;
    QString name; // the display name
    std::optional<QString> email; // only for actors of type User
    std::optional<QUrl> avatarUrl;
    std::optional<QString> mentionHtml; // only for actors of type User

    // From the actor's response map: e-mail and mention only when "__typename" is "User"; an avatar
    // text that is no URL leaves the avatar out.
    static User fromFragment(const graphql::UserFragment& fragment);

    const QString& remoteObjectId() const { return id; }

    // {"id", "name", "email", "avatarUrl", "mentionHtml"}: the optional keys only when present.
    QJsonObject toJson() const;
    // Throws util::DecodingError when "id" or "name" is missing or any member is of another kind.
    static User fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const User&, const User&) = default;
};

size_t qHash(const User& user, size_t seed = 0);

} // namespace tarnvik::api
