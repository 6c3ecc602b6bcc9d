#pragma once

#include "Util/ContentType.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::util {

// The value of the first query item with exactly this name; nothing when there is no such item or it
// has no value ("?a" has none, "?a=" has the empty one).
std::optional<QString> queryItem(const QUrl& url, QStringView name);

inline const QString tarnvikInternalScheme = QStringLiteral("tarnvik-internal");

// "tarnvik-internal://action/<name>", the in-application links; nothing for a name that makes no URL.
std::optional<QUrl> tarnvikActionUrl(const QString& action);
QUrl tarnvikShowMoreUrl();

// The number in the path segment at the index ("/videos/42", index 1, gives 42); nothing when the
// segment is missing or not a decimal integer.
std::optional<qint64> extractId(const QUrl& url, qsizetype index);

// True when the regular expression matches anywhere in the URL's path; false when it does not compile.
bool pathMatches(const QUrl& url, const QString& pattern);

// Whether the type that the path's extension names conforms to the content type.
bool conforms(const QUrl& url, const ContentType& type);
bool isImage(const QUrl& url);

} // namespace tarnvik::util
