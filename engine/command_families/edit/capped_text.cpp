// engine/command_families/edit/capped_text.cpp — the capped text buffer's writes.
#include "engine/command_families/edit/capped_text.h"

#include <charconv>

#include "core/unicode.h"

namespace calvix::engine {

bool CappedText::write_str(std::string_view text) {
    if (text.size() > room()) return false;
    text_.append(text);
    return true;
}

bool CappedText::write_char(char32_t c) {
    // A surrogate or a value past Unicode is refused, not replaced.
    if ((c >= 0xD800 && c <= 0xDFFF) || c >= 0x110000) return false;
    char bytes[4];
    const std::size_t n = encode_utf8(c, bytes);
    return write_str(std::string_view(bytes, n));
}

bool CappedText::write_piece(std::int64_t n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return write_str(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace calvix::engine
