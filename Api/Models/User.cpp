/*
 * Converts a user from the service's fragment, to and from a stored JSON object, and to a hash.
 * fromFragment takes the e-mail and mention only when the fragment has its User form, and keeps an
 * avatar only when parseStrictUrl accepts the text. toJson writes the optional keys only when
 * present. fromJson requires id and name and reads the optional keys back as absent when missing.
 */
#include "Api/Models/User.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StoredJson.h"
#include "Api/Core/StrictUrl.h"
#include "Api/GraphQL/Fragments/UserFragment.h"
#include "Util/DecodingError.h"

namespace tarnvik::api {

User User::fromFragment(const graphql::UserFragment& fragment)
{
    return converting(u"User", [&] {
        // Read once; both user-only fields below depend on it being present.
        const std::optional<graphql::UserFragment::AsUser> asUser = fragment.asUser();
        return User {
            .id = fragment.id(),
            .name = fragment.displayName(),
            .email = asUser ? std::optional(asUser->email()) : std::nullopt,
            .avatarUrl = parseStrictUrl(fragment.avatarUrl()),
            .mentionHtml = asUser ? asUser->mentionHtml() : std::nullopt,
        };
    });
}

QJsonObject User::toJson() const
{
    QJsonObject object {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    storedjson::insertIfPresent(object, QStringLiteral("email"), email);
    // The avatar is stored as fully percent-encoded text.
    if (avatarUrl)
        object.insert(QStringLiteral("avatarUrl"), avatarUrl->toString(QUrl::FullyEncoded));
    storedjson::insertIfPresent(object, QStringLiteral("mentionHtml"), mentionHtml);
    return object;
}

User User::fromJson(const QJsonValue& value, const QString& codingPath)
{
    // A value that is not an object fails here, with codingPath, before any member is read.
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return User {
        .id = util::json::requireString(object, QStringLiteral("id"), codingPath),
        .name = util::json::requireString(object, QStringLiteral("name"), codingPath),
        .email = storedjson::optionalString(object, QStringLiteral("email"), codingPath),
        .avatarUrl = storedjson::optionalUrl(object, QStringLiteral("avatarUrl"), codingPath),
        .mentionHtml = storedjson::optionalString(object, QStringLiteral("mentionHtml"), codingPath),
    };
}

size_t qHash(const User& user, size_t seed)
{
    // Every field is hashed, the same ones the defaulted equality compares.
    return hashFields(seed, user.id, user.name, user.email, user.avatarUrl, user.mentionHtml);
}

} // namespace tarnvik::api
