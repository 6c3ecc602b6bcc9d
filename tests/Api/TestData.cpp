/*
 * Reads test inputs through the shared test-support readers: JSON text, GraphQL documents, and
 * recorded JSON responses. The JSON helpers record a non-fatal test failure that names the text or
 * file when the parsed document is not an object, and then still return its object, which is empty
 * in that case.
 */
#include "tests/Api/TestData.h"

#include "tests/support/TestData.h"

namespace tarnvik::apitest {

QJsonObject jsonObject(const char* text)
{
    const QJsonDocument document = testing::parseJsonOrFail(QByteArray(text));
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

QByteArray graphqlDocument(const QString& relativePath)
{
    return testing::readFileOrFail(QStringLiteral(TARNVIK_GRAPHQL_DOCUMENTS_DIR "/") + relativePath);
}

QJsonValue responseData(const QString& fileName)
{
    // If the key "data" is missing, this returns an undefined QJsonValue rather than failing.
    return dataObject(fileName).value(u"data");
}

QJsonObject dataObject(const QString& fileName)
{
    const QJsonDocument document = testing::parseJsonOrFail(testing::readTestData(fileName));
    EXPECT_TRUE(document.isObject()) << fileName.toStdString();
    return document.object();
}

} // namespace tarnvik::apitest
