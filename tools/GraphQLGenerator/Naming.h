#pragma once

#include <string>
#include <string_view>

namespace tarnvik::codegen {

std::string upperFirst(std::string_view text);
std::string lowerFirst(std::string_view text);

// The English singular of a response key's last word: "errors" → "error", "replies" → "reply",
// "children" → "child", "reportStats" → "reportStat"; "series" and words that are no plural keep their form.
std::string singular(std::string_view key);

// The C++ spelling of a GraphQL name: a name that C++ reserves (a keyword, or one that begins with an
// underscore) loses its leading underscores and gains a trailing one, so "__typename" is "typename_",
// "__unknown" is "unknown_" and "private" is "private_". Every other name stays as it is.
std::string cppIdentifier(std::string_view name);

// "set" followed by the C++ spelling with its first letter upper-cased: "setTypename_", "setId".
std::string setterName(std::string_view name);

// The case name of an enum value: its words in lower camel case, "IOS_SANDBOX" → "iosSandbox", spelled
// for C++ as above ("PRIVATE" → "private_").
std::string enumCaseName(std::string_view rawValue);

// A C++ UTF-16 string literal body with its quotes, for QStringLiteral and u"" literals.
std::string cppStringLiteral(std::string_view text);

} // namespace tarnvik::codegen
