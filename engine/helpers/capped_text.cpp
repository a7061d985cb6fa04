// engine/helpers/capped_text.cpp — the capped text buffer's writes.
#include "engine/helpers/capped_text.h"

#include <charconv>

namespace calvix::engine {

// All or nothing: a text longer than the room left leaves the buffer as it was, while one that
// fits exactly is taken.
bool CappedText::write_str(std::string_view text) {
    if (text.size() > room()) return false;
    text_.append(text);
    return true;
}

// Encodes the character as UTF-8 and appends its bytes in one write, so the cap cannot split it.
// U+20AC becomes E2 82 AC.
bool CappedText::write_char(char32_t c) {
    char bytes[4];
    std::size_t n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Surrogates are not characters of their own and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) return false;
        bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        return false;
    }
    return write_str(std::string_view(bytes, n));
}

bool CappedText::write_piece(std::int64_t n) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // space and its error code is not read.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return write_str(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace calvix::engine
