// formats/shared/xml/xml_utf8.cpp — strict and lossy UTF-8 for XML text.
#include "formats/shared/xml/xml_utf8.h"

#include "core/byte_search.h"
#include "core/unicode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::xlsx {

namespace {

#if defined(__SSE2__)
// The first of the sixteen-byte blocks of `text` from `i` on that holds more
// than ASCII and well-formed two-byte sequences, or a block's worth from the
// end (Latin texts are mostly such blocks: their letters past ASCII are two
// bytes each). `lead` says whether the byte before `i` begins a two-byte
// sequence, whose continuation must open the block; it is left saying so of
// the block answered.
std::size_t two_byte_blocks_end(std::string_view text, std::size_t i, bool& lead) noexcept {
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high == 0 && !lead) continue;
        // As signed bytes continuations are -128 to -65, and the leads of
        // two-byte sequences (0xC2 to 0xDF) -62 to -33.
        const auto continuations =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
        const auto leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)))));
        // Each continuation right after a lead and nothing else past ASCII.
        const unsigned wanted = ((leads << 1) | (lead ? 1u : 0u)) & 0xFFFFu;
        if ((high & ~(continuations | leads)) != 0 || continuations != wanted) return i;
        lead = (leads >> 15) != 0;
    }
    return i;
}
#endif

}  // namespace

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Up to where the bytes need a closer look, from the lead of a
        // sequence cut by a block's end, if one was.
        std::size_t end = text.size();
#if defined(__SSE2__)
        bool lead = false;
        const std::size_t block = two_byte_blocks_end(text, i, lead);
        i = lead ? block - 1 : block;
        if (block + 16 <= text.size()) end = block + 16;
#endif
        while (i < end) {
            i = ascii_run_end(text.substr(0, end), i);
            if (i == end) break;
            const Utf8Char c = decode_utf8_at(text, i);
            if (!c.valid) return i;
            i += c.length;
        }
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
