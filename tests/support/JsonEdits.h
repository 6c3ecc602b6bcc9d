#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QStringView>

namespace tarnvik::testing {

// A copy of `value` with the entry at the path ("channel.result.nodes[0].id") replaced, or removed when
// `replacement` is undefined: a recorded answer with one thing wrong.
QJsonValue edited(const QJsonValue& value, QStringView path, const QJsonValue& replacement);
QJsonObject edited(const QJsonObject& object, QStringView path, const QJsonValue& replacement);

} // namespace tarnvik::testing
