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
    return testing::parseJsonOrFail(testing::readTestData(fileName)).object().value(u"data");
}

} // namespace tarnvik::apitest
