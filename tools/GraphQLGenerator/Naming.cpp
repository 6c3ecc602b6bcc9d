/*
 * Derives C++ names and literals from GraphQL names. It covers first-letter case changes, a rough
 * English singular for list keys, identifiers that avoid C++ keywords and leading underscores,
 * setter and enum case names, and escaped string literals. cppIdentifier is the shared last step
 * of setterName and enumCaseName, so all three rename keywords the same way.
 */
#include "tools/GraphQLGenerator/Naming.h"

#include <cctype>
#include <cstdio>

namespace tarnvik::codegen {

namespace {

// C++ keywords and alternative tokens, plus final, override, import, module, signals, slots and
// emit, all of which cppIdentifier renames.
constexpr std::string_view cppKeywords[] {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand",
    "bitor", "bool", "break", "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl",
    "concept", "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
    "private", "protected", "public", "register", "reinterpret_cast", "requires", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
    "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq", "final", "override", "import",
    "module", "signals", "slots", "emit"};

bool isKeyword(std::string_view name)
{
    for (std::string_view keyword : cppKeywords) {
        if (keyword == name)
            return true;
    }
    return false;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The last word of a lower-camel-case name begins at its last upper-case letter.
std::size_t lastWordStart(std::string_view name)
{
    // Scans from the end; when no letter is upper-case the whole name is one word and 0 is
    // returned.
    for (std::size_t i = name.size(); i > 0; --i) {
        if (std::isupper(static_cast<unsigned char>(name[i - 1])))
            return i - 1;
    }
    return 0;
}

} // namespace

std::string upperFirst(std::string_view text)
{
    std::string result(text);
    if (!result.empty())
        result[0] = char(std::toupper(static_cast<unsigned char>(result[0])));
    return result;
}

std::string lowerFirst(std::string_view text)
{
    std::string result(text);
    if (!result.empty())
        result[0] = char(std::tolower(static_cast<unsigned char>(result[0])));
    return result;
}

std::string singular(std::string_view key)
{
    const std::size_t start = lastWordStart(key);
    const std::string_view head = key.substr(0, start);
    const std::string word = lowerFirst(key.substr(start));
    // The singular word is capitalised again when it was capitalised in the key. E.g.
    // "userCategories" splits into "user" and "Categories", the word "categories" becomes
    // "category", and the result is "userCategory". "Items" gives "Item".
    const bool capitalised = start > 0 || (!key.empty() && std::isupper(static_cast<unsigned char>(key[0])));
    std::string singularWord = word;
    // Irregular plurals and unchanged words come first, then the suffix rules in order. The ending
    // -ies becomes -y, and -sses, -shes, -ches and -xes drop "es" (boxes to box). A plain final s
    // is dropped unless the word ends in ss, us or is, so status and analysis stay.
    if (word == "children") {
        singularWord = "child";
    } else if (word == "people") {
        singularWord = "person";
    } else if (word == "series" || word == "species" || word == "news") {
        singularWord = word;
    } else if (endsWith(word, "ies") && word.size() > 3) {
        singularWord = word.substr(0, word.size() - 3) + "y";
    } else if (endsWith(word, "sses") || endsWith(word, "shes") || endsWith(word, "ches")
        || endsWith(word, "xes")) {
        singularWord = word.substr(0, word.size() - 2);
    } else if (endsWith(word, "s") && !endsWith(word, "ss") && !endsWith(word, "us")
        && !endsWith(word, "is")) {
        singularWord = word.substr(0, word.size() - 1);
    }
    return std::string(head) + (capitalised ? upperFirst(singularWord) : singularWord);
}

std::string cppIdentifier(std::string_view name)
{
    std::size_t underscores = 0;
    while (underscores < name.size() && name[underscores] == '_')
        ++underscores;
    // Names with leading underscores, or keyword names, lose the leading underscores and gain one
    // trailing underscore: "__typename" becomes "typename_", "class" becomes "class_", and "id"
    // stays.
    if (underscores == 0 && !isKeyword(name))
        return std::string(name);
    return std::string(name.substr(underscores)) + '_';
}

std::string setterName(std::string_view name)
{
    // E.g. "name" gives "setName" and "class" gives "setClass_".
    return "set" + upperFirst(cppIdentifier(name));
}

std::string enumCaseName(std::string_view rawValue)
{
    std::string name;
    bool startOfWord = false;
    for (char c : rawValue) {
        if (c == '_') {
            // Underscores split words, but only an underscore after some output starts a
            // capitalised word, so leading underscores vanish. E.g. "IN_PROGRESS" becomes
            // "inProgress", and "DEFAULT" becomes "default" and then "default_".
            startOfWord = !name.empty();
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        name += startOfWord ? char(std::toupper(u)) : char(std::tolower(u));
        startOfWord = false;
    }
    return cppIdentifier(name);
}

std::string cppStringLiteral(std::string_view text)
{
    std::string result = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\r':
            result += "\\r";
            break;
        case '?':
            // Keeps "??" trigraph look-alikes out of the literal.
            result += "\\?";
            break;
        default:
            // Other control bytes become a two-digit hex escape followed by "" to close and reopen
            // the literal, so a following hex-digit character cannot extend the escape; bytes 0x80
            // and above are copied unchanged.
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x\"\"", c);
                result += escaped;
            } else {
                result += char(c);
            }
        }
    }
    return result + '"';
}

} // namespace tarnvik::codegen
