/*
 * A cursor over an already lexed token list, with readers for the grammar pieces that queries and
 * schemas share: values, type references, arguments and directives. peek and next never move past
 * the last token, so reading stops there instead of running off the list, which requires the list
 * to be non-empty. Every expectation that fails throws GeneratorError at the current token with an
 * "expected ..., found ..." message. The constant flag passed to the value readers forbids
 * variables.
 */
#include "tools/GraphQLGenerator/TokenReader.h"

namespace tarnvik::codegen {

namespace {

// String tokens are described generically instead of quoting their text; a name token query is
// shown as "query".
std::string describe(const Token& token)
{
    switch (token.kind) {
    case TokenKind::end:
        return "the end of the file";
    case TokenKind::stringValue:
        return "a string";
    default:
        return '"' + token.text + '"';
    }
}

} // namespace

TokenReader::TokenReader(std::vector<Token> tokens) : m_tokens(std::move(tokens))
{
}

// Past the end it returns the last token: with three tokens, position 2 and ahead 1, index 3 gives
// back().
const Token& TokenReader::peek(std::size_t ahead) const
{
    const std::size_t index = m_position + ahead;
    return index < m_tokens.size() ? m_tokens[index] : m_tokens.back();
}

bool TokenReader::peekPunctuator(std::string_view punctuator) const
{
    return peek().kind == TokenKind::punctuator && peek().text == punctuator;
}

bool TokenReader::peekName(std::string_view name) const
{
    return peek().kind == TokenKind::name && peek().text == name;
}

// Returns the current token and advances, except at the last token, which is returned again on
// every later call.
const Token& TokenReader::next()
{
    const Token& token = peek();
    if (m_position < m_tokens.size() - 1)
        ++m_position;
    return token;
}

const Token& TokenReader::expectPunctuator(std::string_view punctuator)
{
    if (!peekPunctuator(punctuator))
        failExpected('"' + std::string(punctuator) + '"');
    return next();
}

const Token& TokenReader::expectName()
{
    if (peek().kind != TokenKind::name)
        failExpected("a name");
    return next();
}

void TokenReader::expectKeyword(std::string_view keyword)
{
    if (!peekName(keyword))
        failExpected('"' + std::string(keyword) + '"');
    next();
}

bool TokenReader::skipPunctuator(std::string_view punctuator)
{
    if (!peekPunctuator(punctuator))
        return false;
    next();
    return true;
}

// Names true, false and null become the boolean and null kinds; any other name is taken as an
// enumeration value.
ast::Value TokenReader::parseValue(bool constant)
{
    const Token& token = peek();
    ast::Value value;
    value.location = token.location;
    switch (token.kind) {
    case TokenKind::intValue:
        value.kind = ast::Value::Kind::intValue;
        value.text = next().text;
        return value;
    case TokenKind::floatValue:
        value.kind = ast::Value::Kind::floatValue;
        value.text = next().text;
        return value;
    case TokenKind::stringValue:
        value.kind = ast::Value::Kind::stringValue;
        value.text = next().text;
        return value;
    case TokenKind::name:
        value.text = next().text;
        if (value.text == "true" || value.text == "false")
            value.kind = ast::Value::Kind::booleanValue;
        else if (value.text == "null")
            value.kind = ast::Value::Kind::nullValue;
        else
            value.kind = ast::Value::Kind::enumValue;
        return value;
    case TokenKind::punctuator:
        if (token.text == "$") {
            if (constant)
                fail(token, "a variable is not allowed here: the value must be constant");
            next();
            value.kind = ast::Value::Kind::variable;
            value.text = expectName().text;
            return value;
        }
        if (token.text == "[") {
            next();
            value.kind = ast::Value::Kind::list;
            // An end token inside the list makes parseValue fail rather than loop forever.
            while (!skipPunctuator("]"))
                value.items.push_back(parseValue(constant));
            return value;
        }
        if (token.text == "{") {
            next();
            value.kind = ast::Value::Kind::object;
            // A field name given twice in one object is rejected.
            while (!skipPunctuator("}")) {
                const Token& name = expectName();
                for (const auto& field : value.fields) {
                    if (field.first == name.text)
                        fail(name, "the input object field \"" + name.text + "\" is given twice");
                }
                expectPunctuator(":");
                value.fields.emplace_back(name.text, parseValue(constant));
            }
            return value;
        }
        break;
    case TokenKind::end:
        break;
    }
    // Reached for the end of the file or a punctuator that cannot start a value.
    failExpected("a value");
}

// Recurses for lists: [Int!]! gives non-null of list of non-null Int.
ast::TypeRef TokenReader::parseTypeRef()
{
    ast::TypeRef type;
    if (skipPunctuator("[")) {
        type = ast::TypeRef::list(parseTypeRef());
        expectPunctuator("]");
    } else {
        type = ast::TypeRef::named(expectName().text);
    }
    // Only one "!" is taken, so a second one is left for the caller.
    if (skipPunctuator("!"))
        type = ast::TypeRef::nonNull(std::move(type));
    return type;
}

std::vector<ast::Argument> TokenReader::parseArguments(bool constant)
{
    std::vector<ast::Argument> arguments;
    // Without "(" there are no arguments; with it, the do-while demands at least one, so "()"
    // fails expecting a name.
    if (!skipPunctuator("("))
        return arguments;
    do {
        const Token& name = expectName();
        for (const auto& argument : arguments) {
            if (argument.name == name.text)
                fail(name, "the argument \"" + name.text + "\" is given twice");
        }
        expectPunctuator(":");
        arguments.push_back({name.text, parseValue(constant), name.location});
    } while (!skipPunctuator(")"));
    return arguments;
}

std::vector<ast::Directive> TokenReader::parseDirectives(bool constant)
{
    std::vector<ast::Directive> directives;
    while (peekPunctuator("@")) {
        // The directive's location is that of its "@".
        const SourceLocation location = next().location;
        const std::string name = expectName().text;
        directives.push_back({name, parseArguments(constant), location});
    }
    return directives;
}

void TokenReader::fail(const Token& at, const std::string& message) const
{
    throw GeneratorError(at.location, message);
}

void TokenReader::failExpected(const std::string& expected) const
{
    // Reports against the current token, the one that did not match.
    fail(peek(), "expected " + expected + ", found " + describe(peek()));
}

} // namespace tarnvik::codegen
