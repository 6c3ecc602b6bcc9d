/*
 * Gathers generated text line by line with four spaces for each indentation level. Writes it to
 * disk only when the file's current content differs, writing a temporary file first and then
 * renaming it onto the target.
 */
#include "tools/GraphQLGenerator/CodeWriter.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnvik::codegen {

CodeWriter& CodeWriter::line(std::string_view text)
{
    // Empty lines get no indentation, so blank lines carry no trailing spaces.
    if (!text.empty())
        m_text.append(std::size_t(m_depth) * 4, ' ');
    m_text.append(text);
    m_text += '\n';
    return *this;
}

void writeFileIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::ostringstream contents;
            contents << existing.rdbuf();
            // Binary mode on both sides means the comparison is byte for byte, with no line-ending
            // translation.
            if (contents.str() == text)
                return;
        }
    }
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path());
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    // The rename happens only after the flush succeeded, and it replaces any existing target.
    std::filesystem::rename(temporary, target);
}

} // namespace tarnvik::codegen
