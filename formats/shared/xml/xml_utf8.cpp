// formats/shared/xml/xml_utf8.cpp — strict and lossy UTF-8 for XML text.
#include "formats/shared/xml/xml_utf8.h"

#include "core/byte_search.h"
#include "core/unicode.h"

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
        if (_mm_movemask_epi8(v) == 0 && !lead) continue;
        unsigned leads = 0;
        if (!two_byte_block_is_utf8(v, 0xFFFFu, lead ? 1u : 0u, leads)) return i;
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
