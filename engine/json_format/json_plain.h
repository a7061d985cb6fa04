// engine/json_format/json_plain.h — finding the bytes of a JSON string that
// stand as they are, eight at a time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace calvix::engine {

// Whether a byte stands in a JSON string as it is, both when written and
// when read: printable ASCII other than the quote and the backslash.
constexpr bool is_plain_json_byte(unsigned char c) noexcept {
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// The number of plain bytes at the start of [text, text + size). Whole words
// are tested at once: each test below flags exactly the first byte that
// fails it (a borrow only runs past a flagged byte), so the lowest flag of
// all is the first byte that is not plain.
inline std::size_t plain_json_run(const char* text, std::size_t size) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const auto zero_byte = [](std::uint64_t w) { return (w - kOnes) & ~w & kHigh; };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + i, 8);
        const std::uint64_t flags = (w & kHigh) | ((w - kOnes * 0x20) & ~w & kHigh) |
                                    zero_byte(w ^ (kOnes * '"')) | zero_byte(w ^ (kOnes * '\\'));
        if (flags != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
            } else {
                break;
            }
        }
    }
    // The tail (most keys are shorter than a word) by table.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (unsigned c = 0; c < 256; ++c)
            plain[c] = is_plain_json_byte(static_cast<unsigned char>(c));
        return plain;
    }();
    while (i < size && kPlain[static_cast<unsigned char>(text[i])]) ++i;
    return i;
}

}  // namespace calvix::engine
