#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace tarnvik::util {

// Everything that may carry a secret (a URL, a JSON payload, an HTTP header) passes through one of
// these before it reaches a log line. Tokens, authorization codes, client secrets and signed upload
// URLs never reach the journal.

inline constexpr QLatin1StringView redactedText {"<redacted>"};

// The URL without user information and fragment, every query value replaced: names stay readable.
QString redacted(const QUrl& url);

// A copy of the JSON value in which every value under a secret-bearing key is replaced, and every
// string that is a URL with a query is redacted as a URL; arrays and objects are walked to any depth.
QJsonValue redacted(const QJsonValue& value);

// The header's value, or the redacted text for headers that carry credentials.
QString redactedHeader(QStringView name, const QString& value);

} // namespace tarnvik::util
