#pragma once

#include "tools/GraphQLGenerator/Ast.h"
#include "tools/GraphQLGenerator/Lexer.h"

#include <string_view>
#include <vector>

namespace tarnvik::codegen {

// Reading position over a token list, with the grammar that documents and the schema share: values,
// type references, arguments and directives. Every mistake throws a GeneratorError at the token.
class TokenReader {
public:
    explicit TokenReader(std::vector<Token> tokens);

    const Token& peek(std::size_t ahead = 0) const;
    bool atEnd() const { return peek().kind == TokenKind::end; }
    bool peekPunctuator(std::string_view punctuator) const;
    bool peekName(std::string_view name) const;
    const Token& next();

    const Token& expectPunctuator(std::string_view punctuator);
    const Token& expectName();
    void expectKeyword(std::string_view keyword);
    // Consumes the punctuator when it comes next.
    bool skipPunctuator(std::string_view punctuator);

    // constant: no variables allowed (defaults, schema).
    ast::Value parseValue(bool constant);
    ast::TypeRef parseTypeRef();
    std::vector<ast::Argument> parseArguments(bool constant);
    std::vector<ast::Directive> parseDirectives(bool constant);

    [[noreturn]] void fail(const Token& at, const std::string& message) const;
    [[noreturn]] void failExpected(const std::string& expected) const;

private:
    std::vector<Token> m_tokens;
    std::size_t m_position = 0;
};

} // namespace tarnvik::codegen
