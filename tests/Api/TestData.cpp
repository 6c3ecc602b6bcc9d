#include "tests/Api/TestData.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <gtest/gtest.h>

namespace tarnvik::apitest {

QJsonObject jsonObject(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace

QByteArray graphqlDocument(const QString& relativePath)
{
    return readFile(QStringLiteral(TARNVIK_GRAPHQL_DOCUMENTS_DIR "/") + relativePath);
}

QJsonValue responseData(const QString& fileName)
{
    const QByteArray bytes = readFile(QStringLiteral(TARNVIK_TEST_DATA_DIR "/") + fileName);
    return QJsonDocument::fromJson(bytes).object().value(u"data");
}

} // namespace tarnvik::apitest
