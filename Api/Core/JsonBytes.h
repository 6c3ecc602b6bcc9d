#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace tarnvik::api {

// The JSON object that stored or received bytes hold. Throws util::DecodingError: dataCorrupted for bytes
// that are no JSON, typeMismatch for a JSON value that is no object. `what` names the bytes in the
// message ("the token reply").
QJsonObject jsonObjectOf(const QByteArray& bytes, const QString& what);

} // namespace tarnvik::api
