// core/json_plain.h — finding the bytes of a JSON string that stand as they
// are, many at a time, copying a short text while testing it, and comparing
// short texts (keys) a word at a time: the fast paths the JSON writers and
// readers share.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix {

// Whether a byte stands in a JSON string as it is, both when written and
// when read: printable ASCII other than the quote and the backslash.
constexpr bool is_plain_json_byte(unsigned char c) noexcept {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Nonzero when a byte of the word is not plain. Each test below flags
// exactly the first byte that fails it (a borrow only runs past a flagged
// byte), so the lowest flag of all is the first byte that is not plain, and
// a word with no flag is plain throughout.
inline std::uint64_t json_word_flags(std::uint64_t w) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const auto zero_byte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    return (w & kHigh) | ((w - kOnes * 0x20) & ~w & kHigh) | zero_byte(w ^ (kOnes * '"')) |
           zero_byte(w ^ (kOnes * '\\'));
}

// The number of plain bytes at the start of [text, text + size): sixteen
// bytes at a time where the processor compares them at once, then whole
// words; a short rest is tested with loads that overlap bytes already
// passed, and only a rest that is not plain is looked at byte by byte.
[[gnu::always_inline]] inline std::size_t plain_json_run(const char* text,
                                                         std::size_t size) noexcept {
    std::size_t i = 0;
#if defined(__SSE2__)
    {
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        // Signed bytes: those below 0x20 and those from 0x80 on are both less.
        const __m128i space = _mm_set1_epi8(0x20);
        for (; i + 16 <= size; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i bad =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                             _mm_cmplt_epi8(v, space));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(bad));
            if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
    std::uint64_t w;
    for (; i + 8 <= size; i += 8) {
        std::memcpy(&w, text + i, 8);
        const std::uint64_t flags = json_word_flags(w);
        if (flags != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
            } else {
                break;
            }
        }
    }
    // Fewer than eight bytes left (most keys are shorter than a word).
    if (i < size && i + 8 > size) {
        if (size >= 8) {
            // The last word: the bytes before i in it were found plain.
            std::memcpy(&w, text + size - 8, 8);
            if (json_word_flags(w) == 0) return size;
        } else if (size >= 4) {
            // The first four and the last four bytes, overlapping.
            std::uint32_t low;
            std::uint32_t high;
            std::memcpy(&low, text, 4);
            std::memcpy(&high, text + size - 4, 4);
            if (json_word_flags(low | std::uint64_t{high} << 32) == 0) return size;
        }
    }
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (unsigned c = 0; c < 256; ++c)
            plain[c] = is_plain_json_byte(static_cast<unsigned char>(c));
        return plain;
    }();
    while (i < size && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

// Copies the n bytes (at most 16) of a short text with fixed-size moves that
// overlap in the middle, so no call is made, and tells whether they are all
// plain, tested in the words as loaded.
inline bool copy_short_plain(char* out, const char* text, std::size_t n) noexcept {
    std::uint64_t first;
    std::uint64_t last;
    if (n >= 8) {
        std::memcpy(&first, text, 8);
        std::memcpy(&last, text + n - 8, 8);
        std::memcpy(out, &first, 8);
        std::memcpy(out + n - 8, &last, 8);
    } else if (n >= 4) {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, text, 4);
        std::memcpy(&high, text + n - 4, 4);
        std::memcpy(out, &low, 4);
        std::memcpy(out + n - 4, &high, 4);
        first = last = low | std::uint64_t{high} << 32;
    } else {
        // Up to three bytes, the rest of the word a plain letter.
        first = 0x6161616161616161ull;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = text[i];
            first = first << 8 | static_cast<unsigned char>(text[i]);
        }
        last = first;
    }
    return (json_word_flags(first) | json_word_flags(last)) == 0;
}

// Whether the n bytes at a and at b are the same: a word at a time, with
// loads that overlap in the middle of a text of five to sixteen bytes.
inline bool same_short_text(const char* a, const char* b, std::size_t n) noexcept {
    const auto same_at = [&]<class Word>(Word, std::size_t at) {
        Word x;
        Word y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x == y;
    };
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n >= 8) return same_at(std::uint64_t{}, 0) && same_at(std::uint64_t{}, n - 8);
    if (n >= 4) return same_at(std::uint32_t{}, 0) && same_at(std::uint32_t{}, n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace calvix
