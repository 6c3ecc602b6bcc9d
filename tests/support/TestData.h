#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

// Files and JSON that tests read: a file that cannot be read or a text that is no JSON fails the test.
namespace tarnvik::testing {

inline QByteArray readFileOrFail(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline QJsonDocument parseJsonOrFail(const QByteArray& text)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " in " << text.toStdString();
    return document;
}

// A file of the test folder's data/ (each test program is built with its own folder's).
inline QString testDataPath(const QString& relativePath)
{
    return QStringLiteral(TARNVIK_TEST_DATA_DIR "/") + relativePath;
}

inline QUrl testDataUrl(const QString& relativePath)
{
    return QUrl::fromLocalFile(testDataPath(relativePath));
}

inline QByteArray readTestData(const QString& relativePath)
{
    return readFileOrFail(testDataPath(relativePath));
}

} // namespace tarnvik::testing
