// xlsx/xml/xml_utf8.cpp — strict and lossy UTF-8 for XML text.
#include "xlsx/xml/xml_utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// The end of the run of ASCII bytes from `i` on, sixteen or eight bytes at a
// time: texts in Latin scripts are long ASCII runs between their accented
// letters.
std::size_t ascii_run_end(std::string_view text, std::size_t i) {
#if defined(__SSE2__)
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (const auto high = static_cast<unsigned>(_mm_movemask_epi8(v)); high != 0)
            return i + static_cast<std::size_t>(std::countr_zero(high));
    }
#endif
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
    for (std::size_t i = ascii_run_end(text, 0); i < text.size(); i = ascii_run_end(text, i)) {
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::nullopt;
}

void append_lossy_utf8(std::string& out, std::string_view text) {
    std::size_t i = ascii_run_end(text, 0);
    if (i == text.size()) {
        out.append(text);
        return;
    }
    out.append(text.substr(0, i));
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            const std::size_t end = ascii_run_end(text, i);
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (c.valid) {
            out.append(text.substr(i, c.length));
        } else {
            append_utf8(out, kReplacementChar);
        }
        i += c.length;
    }
}

}  // namespace calvix::xlsx
