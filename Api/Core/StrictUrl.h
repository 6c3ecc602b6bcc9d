#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api {

// The URL a response text names, parsed strictly: only an absolute URL whose every character is allowed
// parses (a scheme, no spaces or stray percent signs). The empty text never does.
std::optional<QUrl> parseStrictUrl(const QString& text);

// The same for an optional text: none for none.
std::optional<QUrl> parseStrictUrl(const std::optional<QString>& text);

} // namespace tarnvik::api
