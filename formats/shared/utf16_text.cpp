// formats/shared/utf16_text.cpp — lossy UTF-16 to UTF-8.
#include "formats/shared/utf16_text.h"

#include <cstdint>

#include "core/unicode.h"

namespace calvix::xlsx {

// Converts UTF-16 bytes to UTF-8, and separately measures UTF-8 text in UTF-16 units; the two
// functions share no state. The decoder walks whole two-byte units and looks one unit ahead after
// a high surrogate, while utf16_length judges by lead bytes alone and does not validate its text.
void decode_utf16_lossy(std::string_view bytes, bool little_endian, std::string& out) {
    const std::size_t units = bytes.size() / 2;
    const auto unit_at = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return little_endian ? static_cast<char32_t>(a | (b << 8))
                             : static_cast<char32_t>((a << 8) | b);
    };
    out.reserve(out.size() + units);
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit_at(i);
        if (u < 0xD800 || u > 0xDFFF) {
            append_utf8(out, u);
        } else if (u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit_at(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // U+1F600.
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // The low half is used up here; read again, it would add a U+FFFD.
                ++i;
            } else {
                append_utf8(out, kReplacementChar);
            }
        } else {
            append_utf8(out, kReplacementChar);
        }
    }
}

}  // namespace calvix::xlsx

namespace calvix::xlsx {

std::uint32_t utf16_length(std::string_view text) {
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte
        // Lead bytes from 0xF0 start four-byte sequences, which need a surrogate pair.
        units += b >= 0xF0 ? 2 : 1;
    }
    return units > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(units);
}

}  // namespace calvix::xlsx
