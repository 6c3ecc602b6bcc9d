#pragma once

#include "Util/Error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tarnvik::util {

// Why a stored or received JSON value could not be read back into one of our values.
enum class DecodingErrorKind {
    keyNotFound = 1,
    valueNotFound, // the key is there but holds null
    typeMismatch,
    dataCorrupted,
};

// A JSON value that cannot be decoded; the message names the coding path ("slides[2].kind").
class DecodingError : public KindedError<DecodingErrorKind> {
public:
    DecodingError(DecodingErrorKind kind, QString codingPath, const QString& description);

    const QString& codingPath() const { return m_codingPath; }

private:
    QString m_codingPath;
};

// Reading required members of a JSON object; each throws DecodingError naming `path` and the key.
namespace json {

QJsonValue require(const QJsonObject& object, const QString& key, const QString& path = {});
QJsonObject requireObject(const QJsonValue& value, const QString& path = {});
QString requireString(const QJsonObject& object, const QString& key, const QString& path = {});
double requireDouble(const QJsonObject& object, const QString& key, const QString& path = {});
bool requireBool(const QJsonObject& object, const QString& key, const QString& path = {});
// "path.key", or "key" at the top.
QString childPath(const QString& path, const QString& key);
// What kind of value this is, for messages: "null", "a boolean", "a number", "a string", ….
QString kindOf(const QJsonValue& value);

} // namespace json

} // namespace tarnvik::util
