/*
 * Builders for the JSON bodies and HTTP responses the loopback service replies with. `object`
 * turns a list of key and value pairs into a `QJsonObject`, and every other builder here is
 * composed from it. `json` serialises a body compactly into a `FakeTarnvikService::Response`. The
 * rest produce OAuth and GraphQL envelopes and sample entities, each entity carrying its
 * `__typename`. All timestamps come from one shared constant, so replies do not vary from run to
 * run.
 */
#include "tests/support/Service/ServiceResponses.h"

#include <QJsonDocument>

namespace tarnvik::testing::serviceresponses {

namespace {

// The single value used for every `createdAt`, `updatedAt` and `presentedAt` in these builders.
const QString createdAt = QStringLiteral("2026-01-05T10:00:00Z");

// A connection of the given type name with an empty `nodes` array. It is used for contributors and
// tagged users.
QJsonObject emptyConnection(const char* typeName)
{
    return object({{"__typename", QLatin1StringView(typeName)}, {"nodes", QJsonArray()}});
}

} // namespace

// Keys are read as Latin-1. Because `QJsonObject::insert` replaces, a key given twice keeps its
// later value.
QJsonObject object(std::initializer_list<std::pair<const char*, QJsonValue>> members)
{
    QJsonObject result;
    for (const auto& [key, value] : members)
        result.insert(QLatin1StringView(key), value);
    return result;
}

FakeTarnvikService::Response json(int status, const QJsonObject& body)
{
    // The response is the status, the content type and the compact JSON bytes, in that order.
    return {status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

FakeTarnvikService::Response oauthError(int status, const char* error)
{
    return json(status, object({{"error", QLatin1StringView(error)}}));
}

// The status is always 200. A GraphQL error reply is made by passing `graphQLErrors(...)` to
// `json` instead.
FakeTarnvikService::Response graphQLData(const QJsonObject& data)
{
    return json(200, object({{"data", data}}));
}

QJsonObject graphQLErrors(const QString& message)
{
    return object({{"errors", QJsonArray({object({{"message", message}})})}});
}

QJsonObject defaultViewer()
{
    // These are the same values that `sampleViewer` in SessionFixture.h gives the model, so a
    // session and the Viewer query reply agree.
    return object({{"__typename", QStringLiteral("User")}, {"id", QStringLiteral("VXNlcjox")},
        {"analyticsId", QStringLiteral("analytics-1")}, {"displayName", QStringLiteral("Ada Lovelace")},
        {"email", QStringLiteral("ada@acme.example")}, {"avatarUrl", QJsonValue::Null},
        {"canUploadVideos", true}});
}

QJsonObject defaultChannel()
{
    // This matches `sampleChannel()` with its default subdomain.
    return object({{"__typename", QStringLiteral("Channel")}, {"databaseId", QStringLiteral("17")},
        {"description", QJsonValue::Null}, {"name", QStringLiteral("Acme")},
        {"subdomain", QStringLiteral("acme")},
        {"mobileCapabilities", QJsonArray({QStringLiteral("series")})}});
}

QJsonObject pageInfo(bool hasNextPage, const QJsonValue& endCursor)
{
    return object({{"__typename", QStringLiteral("PageInfo")}, {"hasNextPage", hasNextPage},
        {"hasPreviousPage", false}, {"startCursor", QJsonValue::Null}, {"endCursor", endCursor}});
}

QJsonObject series(int index, const QString& name)
{
    const QJsonObject noVideos = object({{"__typename", QStringLiteral("VideoConnection")}, {"totalCount", 0},
        {"pageInfo", pageInfo(false, QJsonValue::Null)}, {"videos", QJsonArray()}});
    // For example, index 3 gives the id "series-3". `watchableVideos` has a `totalCount` of 0 and
    // a `pageInfo` with no next page.
    return object({{"__typename", QStringLiteral("Series")}, {"id", QStringLiteral("series-%1").arg(index)},
        {"name", name}, {"createdAt", createdAt}, {"updatedAt", createdAt}, {"canContribute", true},
        {"viewerIsSubscribed", false}, {"hasWatchedLatestVideo", false}, {"watchableVideos", noVideos},
        {"recentContributors", emptyConnection("UserConnection")}});
}

QJsonObject videoObject(const QString& id, const QString& title, const QString& visibility, const QUrl& url,
    const QJsonObject& viewer)
{
    // The uploader takes its id, display name and email from the given viewer object. Its avatar
    // and mention HTML are always null.
    const QJsonObject uploader =
        object({{"__typename", QStringLiteral("User")}, {"id", viewer.value(QStringLiteral("id"))},
            {"displayName", viewer.value(QStringLiteral("displayName"))}, {"avatarUrl", QJsonValue::Null},
            {"email", viewer.value(QStringLiteral("email"))}, {"mentionHtml", QJsonValue::Null}});
    // The video is not encoded, has no duration, thumbnail or playlist, is neither liked nor
    // queued, and is fixed at 1920 by 1080.
    return object({{"__typename", QStringLiteral("Video")}, {"id", id}, {"createdAt", createdAt},
        {"updatedAt", createdAt}, {"presentedAt", createdAt}, {"duration", QJsonValue::Null},
        {"title", title}, {"url", url.toString()}, {"thumbnailUrl", QJsonValue::Null},
        {"playlistUrl", QJsonValue::Null}, {"isEncoded", false}, {"visibility", visibility},
        {"isLiked", false}, {"isQueued", false}, {"lastPlayTime", QJsonValue::Null}, {"width", 1920},
        {"height", 1080}, {"uploader", uploader}, {"taggedUsers", emptyConnection("UserConnection")},
        {"highlights", object({{"__typename", QStringLiteral("HighlightConnection")}, {"totalCount", 0}})}});
}

QJsonArray validationErrors(const QString& message, const QString& field)
{
    // The path is a one-element list that holds the field name.
    return QJsonArray({object({{"__typename", QStringLiteral("ValidationError")}, {"message", message},
        {"path", QJsonArray({field})}})});
}

} // namespace tarnvik::testing::serviceresponses
