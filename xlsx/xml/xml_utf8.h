// xlsx/xml/xml_utf8.h — UTF-8 checks for XML text: the strict check that
// character data must pass, and the lossy copy used for names and values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// None when `text` is well-formed UTF-8, else a description of the first
// invalid sequence and where it stands in `text`.
std::optional<std::string> find_invalid_utf8(std::string_view text);

// Appends `text` with every invalid sequence replaced by U+FFFD.
void append_lossy_utf8(std::string& out, std::string_view text);

inline std::string lossy_utf8(std::string_view text) {
    std::string out;
    append_lossy_utf8(out, text);
    return out;
}

}  // namespace calvix::xlsx
