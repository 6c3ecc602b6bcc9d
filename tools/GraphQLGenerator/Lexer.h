#pragma once

#include "tools/GraphQLGenerator/GeneratorError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::codegen {

enum class TokenKind { end = 1, punctuator, name, intValue, floatValue, stringValue };

struct Token {
    TokenKind kind = TokenKind::end;
    // The punctuator or name as written, a number's digits, or a string's decoded value.
    std::string text;
    SourceLocation location;
    // Byte offsets of the token in its source, so that a definition's text can be cut out unchanged.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Splits GraphQL source text (documents and schema alike) into tokens. White space, commas, comments and
// a byte-order mark are insignificant and dropped. The last token is always TokenKind::end.
std::vector<Token> tokenize(std::string_view source, const std::string& file);

} // namespace tarnvik::codegen
