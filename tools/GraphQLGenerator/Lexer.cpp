/*
 * Turns GraphQL source text into tokens with a single forward Scanner. The scanner keeps a byte
 * position, the current line and the offset where that line starts, and only advance moves them.
 * That gives every token a 1-based line and column plus byte offsets for begin and end. run
 * alternates skipIgnored and scanToken until the input is used up, then appends an end token.
 * scanToken picks the token kind from its first character and decodes strings as it reads them.
 */
#include "tools/GraphQLGenerator/Lexer.h"

namespace tarnvik::codegen {

namespace {

bool isNameStart(char c)
{
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isNameContinue(char c)
{
    return isNameStart(c) || isDigit(c);
}

// Encodes a code point as one to three UTF-8 bytes; its only caller passes values built from four
// hex digits, at most 0xFFFF. E.g. 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

class Scanner {
public:
    // Keeps a reference to the file name, which must outlive the scanner; each location copies it.
    Scanner(std::string_view source, const std::string& file) : m_source(source), m_file(file) { }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        // A leading byte-order mark is skipped before any token is read.
        if (m_source.substr(0, 3) == "\xEF\xBB\xBF")
            advance(3);
        while (true) {
            skipIgnored();
            Token token;
            // Location and begin are taken after skipping, so they point at the token's first
            // character; at end of input the end token gets begin equal to end.
            token.location = location();
            token.begin = m_position;
            if (m_position >= m_source.size()) {
                token.end = m_position;
                tokens.push_back(std::move(token));
                return tokens;
            }
            scanToken(token);
            token.end = m_position;
            tokens.push_back(std::move(token));
        }
    }

private:
    char peek(std::size_t ahead = 0) const
    {
        // Past the end it yields '\0', so lookahead such as peek(2) needs no bounds check and
        // never matches a punctuator.
        return m_position + ahead < m_source.size() ? m_source[m_position + ahead] : '\0';
    }

    void advance(std::size_t count = 1)
    {
        // Only advance moves the position, so it alone keeps the line count and line start in
        // step. A newline bumps the line, and the next byte is column 1. It stops at end of input
        // even when count runs past it.
        for (std::size_t i = 0; i < count && m_position < m_source.size(); ++i) {
            if (m_source[m_position] == '\n') {
                ++m_line;
                m_lineStart = m_position + 1;
            }
            ++m_position;
        }
    }

    // Columns are 1-based: the byte at the line start is column 1.
    SourceLocation location() const { return {m_file, m_line, int(m_position - m_lineStart) + 1}; }

    [[noreturn]] void fail(const std::string& message) const { throw GeneratorError(location(), message); }

    void skipIgnored()
    {
        while (m_position < m_source.size()) {
            const char c = peek();
            // Commas are insignificant in GraphQL and treated like white space; a '#' comment runs
            // up to the newline, which the next pass then skips.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
                advance();
            } else if (c == '#') {
                while (m_position < m_source.size() && peek() != '\n')
                    advance();
            } else {
                return;
            }
        }
    }

    void scanToken(Token& token)
    {
        const char c = peek();
        // Only "..." begins with '.', so a lone or double dot is an error.
        if (c == '.') {
            if (peek(1) != '.' || peek(2) != '.')
                fail("expected \"...\"");
            token.kind = TokenKind::punctuator;
            token.text = "...";
            advance(3);
        } else if (std::string_view("!$&()=:@[]{}|").find(c) != std::string_view::npos) {
            token.kind = TokenKind::punctuator;
            token.text = std::string(1, c);
            advance();
        } else if (isNameStart(c)) {
            token.kind = TokenKind::name;
            while (isNameContinue(peek())) {
                token.text += peek();
                advance();
            }
        } else if (c == '-' || isDigit(c)) {
            scanNumber(token);
        } else if (c == '"') {
            token.kind = TokenKind::stringValue;
            // Three quotes open a block string and one quote an ordinary string; both yield
            // stringValue.
            if (peek(1) == '"' && peek(2) == '"')
                scanBlockString(token);
            else
                scanString(token);
        } else {
            fail(std::string("unexpected character '") + c + "'");
        }
    }

    void scanNumber(Token& token)
    {
        token.kind = TokenKind::intValue;
        // Requires at least one digit, so "1." or "1e" fails with "expected a digit".
        auto takeDigits = [&] {
            if (!isDigit(peek()))
                fail("expected a digit");
            while (isDigit(peek())) {
                token.text += peek();
                advance();
            }
        };
        if (peek() == '-') {
            token.text += '-';
            advance();
        }
        // Leading zeros are rejected, while a lone 0, as in 0.5, is kept.
        if (peek() == '0' && isDigit(peek(1)))
            fail("a number must not begin with 0");
        takeDigits();
        // A fraction or an exponent turns the token into a floatValue; e.g. "-12.5e+3" is read as
        // '-', 12, '.', 5, 'e', '+', 3 and keeps that text.
        if (peek() == '.') {
            token.kind = TokenKind::floatValue;
            token.text += '.';
            advance();
            takeDigits();
        }
        if (peek() == 'e' || peek() == 'E') {
            token.kind = TokenKind::floatValue;
            token.text += peek();
            advance();
            if (peek() == '+' || peek() == '-') {
                token.text += peek();
                advance();
            }
            takeDigits();
        }
        // A number directly followed by a letter, underscore or dot, as in 12px or 1.2.3, is
        // rejected instead of splitting into two tokens.
        if (isNameStart(peek()) || peek() == '.')
            fail("invalid number");
    }

    void scanString(Token& token)
    {
        // Skips the opening quote; the text collects the decoded value, not the source spelling.
        advance();
        while (true) {
            const char c = peek();
            // Ordinary strings cannot span lines, and end of input also counts as unterminated.
            if (m_position >= m_source.size() || c == '\n' || c == '\r')
                fail("unterminated string");
            if (c == '"') {
                advance();
                return;
            }
            if (c != '\\') {
                token.text += c;
                advance();
                continue;
            }
            const char escaped = peek(1);
            // Skips the backslash and the escape letter together.
            advance(2);
            switch (escaped) {
            case '"':
                token.text += '"';
                break;
            case '\\':
                token.text += '\\';
                break;
            case '/':
                token.text += '/';
                break;
            case 'b':
                token.text += '\b';
                break;
            case 'f':
                token.text += '\f';
                break;
            case 'n':
                token.text += '\n';
                break;
            case 'r':
                token.text += '\r';
                break;
            case 't':
                token.text += '\t';
                break;
            case 'u': {
                unsigned codePoint = 0;
                // Exactly four hex digits in either case, accumulated most significant first; e.g.
                // 00e9 gives 0xE9.
                for (int i = 0; i < 4; ++i) {
                    const char h = peek();
                    unsigned digit = 0;
                    if (isDigit(h))
                        digit = unsigned(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        digit = unsigned(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        digit = unsigned(h - 'A' + 10);
                    else
                        fail("invalid \\u escape");
                    codePoint = codePoint * 16 + digit;
                    advance();
                }
                appendUtf8(token.text, codePoint);
                break;
            }
            default:
                fail(std::string("invalid escape \\") + escaped);
            }
        }
    }

    // Block strings only appear as descriptions, which the generator ignores; their raw text is enough.
    void scanBlockString(Token& token)
    {
        // Skips the opening quotes; the text keeps the raw content, line breaks included, and
        // unescapes only the escaped triple quote.
        advance(3);
        while (true) {
            if (m_position >= m_source.size())
                fail("unterminated block string");
            if (peek() == '"' && peek(1) == '"' && peek(2) == '"') {
                advance(3);
                return;
            }
            // An escaped triple quote is kept as three quotes and does not close the string.
            if (peek() == '\\' && peek(1) == '"' && peek(2) == '"' && peek(3) == '"') {
                token.text += "\"\"\"";
                advance(4);
                continue;
            }
            token.text += peek();
            advance();
        }
    }

    std::string_view m_source;
    const std::string& m_file;
    std::size_t m_position = 0;
    std::size_t m_lineStart = 0;
    int m_line = 1;
};

} // namespace

std::vector<Token> tokenize(std::string_view source, const std::string& file)
{
    // The scanner lives only for this call; the tokens hold copies of the file name.
    return Scanner(source, file).run();
}

} // namespace tarnvik::codegen
