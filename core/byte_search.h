// core/byte_search.h — find_first_byte_of: where the first of a few given
// bytes lies in a text, many bytes at a time; ascii_run_end: where a run of
// ASCII bytes ends.
//
// For the readers and writers whose texts run to hundreds of bytes between
// the bytes they look for (a text's end tag, a CSV field's quote): sixteen
// bytes are compared at once where the processor can, then a word of eight
// (a word holds a byte b exactly when the word XOR b in every byte holds a
// zero byte), then the rest one by one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix {

// The place of the first byte of `text` from `from` on that is one of
// `bytes`, or text.size() when there is none.
template <class... Bytes>
std::size_t find_first_byte_of(std::string_view text, std::size_t from, Bytes... bytes) noexcept {
    static_assert(sizeof...(Bytes) > 0 && (std::is_same_v<Bytes, char> && ...));
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hit = (_mm_cmpeq_epi8(v, _mm_set1_epi8(bytes)) | ...);
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto zero_bytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        if ((zero_bytes(w ^ (kOnes * static_cast<unsigned char>(bytes))) | ...) != 0) break;
    }
    while (i < text.size() && ((text[i] != bytes) && ...)) ++i;
    return i;
}

// The end of the run of ASCII bytes of `text` from `from` on: the place of
// the first byte from 0x80 on, or text.size(). Sixteen or eight bytes at a
// time: texts in Latin scripts are long ASCII runs between their accented
// letters.
inline std::size_t ascii_run_end(std::string_view text, std::size_t from) noexcept {
    std::size_t i = from;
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

}  // namespace calvix
