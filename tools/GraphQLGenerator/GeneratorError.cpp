/*
 * Formats source locations and builds the error whose what() text is the location, ": error: ",
 * then the message.
 */
#include "tools/GraphQLGenerator/GeneratorError.h"

namespace tarnvik::codegen {

std::string SourceLocation::text() const
{
    if (line == 0)
        return file;
    return file + ':' + std::to_string(line) + ':' + std::to_string(column);
}

GeneratorError::GeneratorError(SourceLocation location, const std::string& message)
    : std::runtime_error(location.text() + ": error: " + message), m_location(std::move(location)),
      m_message(message)
{
}

} // namespace tarnvik::codegen
