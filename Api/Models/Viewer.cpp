/*
 * Converts the signed-in user between the GraphQL fragment the service sends, the stored JSON
 * object and a plain User, and gives it a debug text and a hash. fromJson reads back the keys
 * toJson writes. An avatar is written only when it is present, and canUploadVideos falls back to
 * true both from the fragment and from stored JSON.
 */
#include "Api/Models/Viewer.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/StoredJson.h"
#include "Api/Core/StrictUrl.h"
#include "Api/GraphQL/Fragments/ViewerFragment.h"
#include "Api/Models/DebugText.h"
#include "Util/DecodingError.h"
#include "Util/Redaction.h"

namespace tarnvik::api {

Viewer Viewer::fromFragment(const graphql::ViewerFragment& fragment)
{
    // Every field is read inside the lambda handed to converting under the label "Viewer"; the
    // designated initializers run in declaration order.
    return converting(u"Viewer", [&] {
        return Viewer {
            .id = fragment.id(),
            .analyticsId = fragment.analyticsId(),
            .name = fragment.displayName(),
            .email = fragment.email(),
            .avatarUrl = parseStrictUrl(fragment.avatarUrl()),
            .canUploadVideos = fragment.canUploadVideos().value_or(true),
        };
    });
}

User Viewer::asUser() const
{
    // analyticsId and canUploadVideos are not carried over.
    return User {.id = id, .name = name, .email = email, .avatarUrl = avatarUrl, .mentionHtml = std::nullopt};
}

QString Viewer::debugDescription() const
{
    // All six texts fill %1 to %6 in one multi-argument arg call, so a "%2" inside a name or
    // e-mail stays as it is instead of being replaced in a later pass.
    return QStringLiteral(
        "Viewer(id: %1, analyticsId: %2, name: %3, email: %4, avatarUrl: %5, canUploadVideos: %6)")
        .arg(quotedDebugText(id), quotedDebugText(analyticsId), quotedDebugText(name), quotedDebugText(email),
            avatarUrl ? QStringLiteral("Optional(%1)").arg(util::redacted(*avatarUrl))
                      : QStringLiteral("nil"),
            canUploadVideos ? QStringLiteral("true") : QStringLiteral("false"));
}

QJsonObject Viewer::toJson() const
{
    QJsonObject object {
        {QStringLiteral("id"), id},
        {QStringLiteral("analyticsId"), analyticsId},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), email},
        {QStringLiteral("canUploadVideos"), canUploadVideos},
    };
    // A missing avatar leaves the key out rather than storing null; a present one is stored fully
    // encoded.
    if (avatarUrl)
        object.insert(QStringLiteral("avatarUrl"), avatarUrl->toString(QUrl::FullyEncoded));
    return object;
}

Viewer Viewer::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return Viewer {
        .id = util::json::requireString(object, QStringLiteral("id"), codingPath),
        .analyticsId = util::json::requireString(object, QStringLiteral("analyticsId"), codingPath),
        .name = util::json::requireString(object, QStringLiteral("name"), codingPath),
        .email = util::json::requireString(object, QStringLiteral("email"), codingPath),
        .avatarUrl = storedjson::optionalUrl(object, QStringLiteral("avatarUrl"), codingPath),
        .canUploadVideos =
            storedjson::optionalBool(object, QStringLiteral("canUploadVideos"), codingPath).value_or(true),
    };
}

// Hashes every field the defaulted operator== compares, so equal viewers hash equal.
size_t qHash(const Viewer& viewer, size_t seed)
{
    return hashFields(seed, viewer.id, viewer.analyticsId, viewer.name, viewer.email, viewer.avatarUrl,
        viewer.canUploadVideos);
}

} // namespace tarnvik::api
