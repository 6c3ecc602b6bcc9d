#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api {

// The URL with one more query item after its existing ones; the existing query stays exactly as it was
// written (nothing of it is decoded or encoded again), and only the new name and value are
// percent-encoded. An item without a value is written as its name alone. A URL that is not valid comes
// back unchanged. Never fails.
QUrl appendingQueryItem(const QUrl& url, const QString& name, const std::optional<QString>& value);

} // namespace tarnvik::api
