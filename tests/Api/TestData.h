#pragma once

#include "Api/GraphQL/OpenEnum.h"
#include "Api/GraphQL/ResponseMap.h"
#include "tests/support/JsonEdits.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <ostream>

namespace tarnvik::apitest {

// A JSON object written in a test; fails the test when the text is no JSON object.
QJsonObject jsonObject(const char* text);

// A GraphQL document of the program, read whole: "Queries/ViewerQuery.graphql".
QByteArray graphqlDocument(const QString& relativePath);

// The "data" of a recorded response in tests/Api/data/.
QJsonValue responseData(const QString& fileName);

// A JSON object of tests/Api/data/ read whole.
QJsonObject dataObject(const QString& fileName);

using testing::edited;

} // namespace tarnvik::apitest

// Failure messages show JSON and enumeration values as text.
inline void PrintTo(const QJsonObject& value, std::ostream* out)
{
    *out << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

namespace tarnvik::api {

inline void PrintTo(const ResponseMap& value, std::ostream* out)
{
    ::PrintTo(value.jsonObject(), out);
}

template <typename Cases>
void PrintTo(const OpenEnum<Cases>& value, std::ostream* out)
{
    *out << value.rawValue().toStdString();
}

} // namespace tarnvik::api
