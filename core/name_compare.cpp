// core/name_compare.cpp — case-insensitive name comparison: a block-wise ASCII
// path on raw bytes and a Unicode case-fold path for other texts.
#include "core/name_compare.h"

#include <cstdint>
#include <cstring>

#include "core/unicode.h"

namespace calvix {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x80 * kOnes;

std::uint64_t load64(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Maps the bytes A–Z of a word to a–z, eight bytes at once; every other byte,
// those of 0x80 and above included, is kept. The additions work on the low
// seven bits of each byte, so no carry crosses into the next byte.
std::uint64_t lower_word(std::uint64_t w) noexcept {
    const std::uint64_t low7 = w & ~kHigh;
    const std::uint64_t at_least_a = low7 + (0x80 - 'A') * kOnes;  // bit 7 set where >= 'A'
    const std::uint64_t above_z = low7 + (0x7F - 'Z') * kOnes;     // bit 7 set where > 'Z'
    const std::uint64_t upper = at_least_a & ~above_z & ~w & kHigh;
    return w | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
}

char lower_byte(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// Two 16-byte blocks equal after A–Z lowering.
bool block16_equal(const char* a, const char* b) noexcept {
    const std::uint64_t diff = (lower_word(load64(a)) ^ lower_word(load64(b))) |
                               (lower_word(load64(a + 8)) ^ lower_word(load64(b + 8)));
    return diff == 0;
}

// Equal bytes after A–Z lowering, `n` bytes each. Texts of 16 bytes or more
// go in 16-byte blocks, the last block overlapping the end; shorter ones byte
// by byte.
bool equal_lowered(const char* a, const char* b, std::size_t n) noexcept {
    if (n < 16) {
        for (std::size_t i = 0; i < n; ++i) {
            if (lower_byte(a[i]) != lower_byte(b[i])) return false;
        }
        return true;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        if (!block16_equal(a + i, b + i)) return false;
    }
    return i == n || block16_equal(a + n - 16, b + n - 16);
}

// Walks the case fold of a text code point by code point: the full lowercase
// mapping of each character, then ß → ss, ς → σ, ſ → s.
class FoldedCodePoints {
  public:
    explicit FoldedCodePoints(std::string_view text) noexcept : lower_(text) {}

    bool next(char32_t& out) noexcept {
        if (second_s_) {
            second_s_ = false;
            out = U's';
            return true;
        }
        if (!lower_.next(out)) return false;
        switch (out) {
            case 0xDF:  // ß
                out = U's';
                second_s_ = true;
                break;
            case 0x3C2:  // ς
                out = 0x3C3;
                break;
            case 0x17F:  // ſ
                out = U's';
                break;
            default:
                break;
        }
        return true;
    }

  private:
    LowercaseCodePoints lower_;
    bool second_s_ = false;
};

bool equal_folded(std::string_view a, std::string_view b) noexcept {
    FoldedCodePoints fa(a), fb(b);
    char32_t ca, cb;
    for (;;) {
        const bool more_a = fa.next(ca);
        const bool more_b = fb.next(cb);
        if (more_a != more_b) return false;
        if (!more_a) return true;
        if (ca != cb) return false;
    }
}

}  // namespace

bool eq_ignore_case(std::string_view a, std::string_view b) noexcept {
    if (is_ascii(a) && is_ascii(b)) {
        return a.size() == b.size() && equal_lowered(a.data(), b.data(), a.size());
    }
    if (a == b) return true;
    return equal_folded(a, b);
}

bool eq_ignore_ascii_case(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && equal_lowered(a.data(), b.data(), a.size());
}

std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ascii_uppercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace calvix
