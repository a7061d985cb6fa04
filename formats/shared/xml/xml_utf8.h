// formats/shared/xml/xml_utf8.h — UTF-8 checks for XML text: the strict check that
// character data must pass, and the lossy copy used for names and values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// None when `text` is well-formed UTF-8, else the offset in `text` of the
// first byte that does not begin a well-formed sequence.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

// Appends `text` with every invalid sequence replaced by U+FFFD.
void append_lossy_utf8(std::string& out, std::string_view text);

inline std::string lossy_utf8(std::string_view text) {
    std::string out;
    append_lossy_utf8(out, text);
    return out;
}

}  // namespace calvix::xlsx
