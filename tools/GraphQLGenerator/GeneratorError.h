#pragma once

#include <stdexcept>
#include <string>

namespace tarnvik::codegen {

// Where a token stands: the file as named on the command line, and 1-based line and column.
struct SourceLocation {
    std::string file;
    int line = 0;
    int column = 0;

    // "file:line:column", the form compilers and editors jump to.
    std::string text() const;
};

// Every problem the generator finds in the schema or a document. The build shows what() and fails, so it
// reads like a compiler's message: "file:line:column: error: what is wrong".
class GeneratorError : public std::runtime_error {
public:
    GeneratorError(SourceLocation location, const std::string& message);

    const SourceLocation& location() const noexcept { return m_location; }
    const std::string& message() const noexcept { return m_message; }

private:
    SourceLocation m_location;
    std::string m_message;
};

} // namespace tarnvik::codegen
