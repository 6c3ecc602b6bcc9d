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

} // namespace tarnvik::apitest
