#pragma once

#include <string>
#include <string_view>

namespace tarnvik::codegen {

// Builds indented C++ text line by line.
class CodeWriter {
public:
    // Writes one line at the current indentation; an empty text gives an empty line.
    CodeWriter& line(std::string_view text = {});
    void indent() { ++m_depth; }
    void dedent() { --m_depth; }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
    int m_depth = 0;
};

// Writes the file unless it already holds exactly this text, so that an unchanged output keeps its time
// stamp and what includes it is not rebuilt. Creates missing folders. Throws std::runtime_error on failure.
void writeFileIfChanged(const std::string& path, const std::string& text);

} // namespace tarnvik::codegen
