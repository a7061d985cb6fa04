// numfmt/section_split.cpp — cutting a whole code into its section texts.
#include "numfmt/format_section.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

std::vector<std::string_view> split_section_texts(std::string_view code) {
    std::vector<std::string_view> sections;
    const std::size_t last_close = code.rfind(']');
    std::size_t start = 0;
    bool in_quotes = false;
    bool escape_pending = false;
    std::size_t pos = 0;
    // Multi-byte characters never cut, quote or escape, so a byte walk sees
    // exactly the characters that matter: an escape that swallows only the
    // lead byte of a character leaves continuation bytes, which mean nothing.
    while (pos < code.size()) {
        const char c = code[pos];
        if (escape_pending) {
            escape_pending = false;
            ++pos;
            continue;
        }
        if (c == '"') {
            in_quotes = !in_quotes;
        } else if (in_quotes) {
            // Quoted text: everything is appended, ';' included.
        } else if (c == '*' || c == '\\' || c == '_') {
            escape_pending = true;
        } else if (c == ';') {
            sections.push_back(code.substr(start, pos - start));
            if (sections.size() == kMaxFormatSections) return sections;
            start = pos + 1;
        } else if (c == '[' && last_close != std::string_view::npos && pos < last_close) {
            pos = code.find(']', pos + 1);  // exists: pos < last_close
        }
        ++pos;
    }
    sections.push_back(code.substr(start));
    return sections;
}

std::vector<FormatSection> split_format_sections(std::string_view code) {
    std::vector<FormatSection> sections;
    for (std::string_view text : split_section_texts(code)) {
        sections.push_back(build_format_section(parse_format_section(text)));
    }
    return sections;
}

}  // namespace calvix::numfmt
