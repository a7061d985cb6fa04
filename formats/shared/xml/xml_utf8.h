// formats/shared/xml/xml_utf8.h — UTF-8 checks for XML text: the strict check that
// character data must pass, and the lossy copy used for names and values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::xlsx {

#if defined(__SSE2__)
// Whether the bytes of the sixteen-byte block `v` that `within` flags are
// ASCII and well-formed two-byte sequences (leads 0xC2 to 0xDF, each
// followed by its continuation), `lead` (0 or 1) saying whether the byte
// before the block begins a sequence whose continuation must open it. The
// block's leads go into `leads`, so that the caller knows whether its last
// byte begins one. The sixteen-byte step of the strict check below, for the
// readers that take it in their own scans.
inline bool two_byte_block_is_utf8(__m128i v, unsigned within, unsigned lead,
                                   unsigned& leads) noexcept {
    // As signed bytes continuations are -128 to -65, their leads -62 to -33.
    const unsigned highs = static_cast<unsigned>(_mm_movemask_epi8(v)) & within;
    const unsigned continuations =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64)))) & within;
    leads = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
                _mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32))))) &
            within;
    return (highs & ~(continuations | leads)) == 0 &&
           continuations == (((leads << 1) | lead) & within);
}
#endif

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
