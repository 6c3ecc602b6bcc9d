#pragma once

#include <QString>

#include <optional>

namespace tarnvik::api {

// How a debug description writes a text: between quotation marks, with quotation marks, backslashes and
// control characters escaped inside them.
QString quotedDebugText(const QString& text);

// How a debug description writes an optional text: nil when absent, Optional("…") when present, with
// quotation marks, backslashes and control characters escaped inside the quotes.
QString optionalDebugText(const std::optional<QString>& text);

} // namespace tarnvik::api
