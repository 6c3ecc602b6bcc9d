/*
 * Builds the shared JSON fixtures from recorded answers and data files, each call returning a
 * fresh object the caller may edit. Some derive from others: the collection item is the first
 * child collection of the collection fixture, and the user is the comment thread's author. A
 * tagging combines that user with the listed video.
 */
#include "tests/Api/Models/ModelFixtures.h"

#include <QJsonArray>

namespace tarnvik::apitest {

QJsonObject listedVideoJson()
{
    return responseData(QStringLiteral("CreateVideo.json"))
        .toObject()
        .value(u"createVideoFromDirectUpload")
        .toObject()
        .value(u"video")
        .toObject();
}

QJsonObject seriesJson()
{
    // Were the recorded node list empty, at(0) would give an undefined value and toObject an empty
    // object, so the fixture would be empty instead of failing here.
    return responseData(QStringLiteral("AllSeries.json"))
        .toObject()
        .value(u"channel")
        .toObject()
        .value(u"result")
        .toObject()
        .value(u"nodes")
        .toArray()
        .at(0)
        .toObject();
}

QJsonObject commentThreadJson()
{
    return dataObject(QStringLiteral("models/CommentThread.json"));
}

QJsonObject highlightJson()
{
    return dataObject(QStringLiteral("models/Highlight.json"));
}

QJsonObject collectionJson()
{
    return dataObject(QStringLiteral("models/Collection.json"));
}

QJsonObject collectionItemJson()
{
    return collectionJson().value(u"children").toObject().value(u"collections").toArray().at(0).toObject();
}

QJsonObject userJson()
{
    return commentThreadJson().value(u"author").toObject();
}

// The taggable is passed through as given, so null leaves the tagging on the video itself.
QJsonObject taggingJson(const QJsonValue& taggable)
{
    return QJsonObject {
        {QStringLiteral("__typename"), QStringLiteral("Tagging")},
        {QStringLiteral("id"), QStringLiteral("VGFnZ2luZzox")},
        {QStringLiteral("createdAt"), QStringLiteral("2024-03-04T10:00:00Z")},
        {QStringLiteral("user"), userJson()},
        {QStringLiteral("video"), listedVideoJson()},
        {QStringLiteral("taggable"), taggable},
    };
}

} // namespace tarnvik::apitest
