// core/unicode.h — Unicode character services: UTF-8 decoding and encoding,
// character properties, the full lowercase mapping and white-space trimming.
//
// Texts are UTF-8 in std::string / std::string_view. The properties and case
// mappings come from ICU, but no ICU header leaks out of this file: callers
// see plain char32_t code points. Every function has an ASCII fast path that
// neither allocates nor calls into ICU, because almost all names, formulas and
// cell texts are ASCII.
//
// Invalid UTF-8 (stray continuation bytes, overlong forms, encoded
// surrogates, truncated sequences, values above U+10FFFF) never stops a walk:
// `decode_utf8` reads each offending byte as U+FFFD on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace calvix {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// ---------------------------------------------------------------------------
// UTF-8

// One decoded character: its code point and how many bytes it took (1 to 4).
// `valid` is false when the byte at the start was not the beginning of a
// well-formed sequence; then `cp` is U+FFFD and `length` is 1.
struct Utf8Char {
    char32_t cp;
    std::uint8_t length;
    bool valid;
};

// Decodes the character at byte `pos` of `text` (pos < text.size()).
Utf8Char decode_utf8_at(std::string_view text, std::size_t pos) noexcept;

// Decodes the character that ends at byte `end` of `text` (0 < end <=
// text.size()), stepping back over at most three continuation bytes. A byte
// that does not end a well-formed sequence reads as U+FFFD of length 1.
Utf8Char decode_utf8_before(std::string_view text, std::size_t end) noexcept;

// Reads the character at `pos` and advances `pos` past it (pos < text.size()).
inline char32_t next_code_point(std::string_view text, std::size_t& pos) noexcept {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
        ++pos;
        return byte;
    }
    const Utf8Char c = decode_utf8_at(text, pos);
    pos += c.length;
    return c.cp;
}

// Writes the UTF-8 form of `cp` (a Unicode scalar value) into `out` and gives
// the number of bytes written (1 to 4). A surrogate or a value above U+10FFFF
// is written as U+FFFD.
std::size_t encode_utf8(char32_t cp, char* out) noexcept;

// Appends the UTF-8 form of `cp` to `out` (see `encode_utf8`).
void append_utf8(std::string& out, char32_t cp);

// Appends the character at byte `pos` of `text` (pos < text.size()) as it
// stands when it is well-formed UTF-8, else U+FFFD; gives the bytes taken.
std::size_t append_well_formed_at(std::string& out, std::string_view text, std::size_t pos);

// True when all of `text` is well-formed UTF-8.
bool is_well_formed_utf8(std::string_view text) noexcept;

// True when every byte of `text` is below 0x80.
bool is_ascii(std::string_view text) noexcept;

// The characters of `text` counted by their lead bytes (every byte that is
// not a continuation byte), the count stopping at cap + 1: enough to tell
// whether a text passes a length limit without walking all of a long one.
std::size_t count_lead_bytes_up_to(std::string_view text, std::size_t cap) noexcept;

// The first `count` characters of `text` (counted by their lead bytes, so a
// cut never splits a character); all of it when it holds no more. Reads
// only the bytes it keeps and the lead byte after them.
std::string_view first_chars(std::string_view text, std::size_t count) noexcept;

// At most the first `max_bytes` bytes of `text`, cut back to a character's
// start so no character is split; all of it when it is no longer.
std::string_view first_bytes(std::string_view text, std::size_t max_bytes) noexcept;

// ---------------------------------------------------------------------------
// ASCII classes (for the A1 and R1C1 grammars, which accept ASCII only)

constexpr bool is_ascii_letter(char32_t c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool is_ascii_digit(char32_t c) noexcept {
    return c >= '0' && c <= '9';
}

// ---------------------------------------------------------------------------
// Character properties (Unicode sense; code points outside the Unicode range
// have none of them)

// Unicode White_Space: tab to carriage return, space, U+0085, no-break space,
// the Zs spaces, line and paragraph separators.
bool is_white_space(char32_t cp) noexcept;

// Unicode Alphabetic (letters, letter numbers, other alphabetic marks).
bool is_alphabetic(char32_t cp) noexcept;

// A character of the Unicode number categories Nd, Nl and No (digits of every
// script, Roman numerals, superscripts, fractions).
bool is_numeric(char32_t cp) noexcept;

// A letter or digit in the Unicode sense: alphabetic or numeric.
inline bool is_alphanumeric(char32_t cp) noexcept {
    if (cp < 0x80) return is_ascii_digit(cp) || is_ascii_letter(cp);
    return is_alphabetic(cp) || is_numeric(cp);
}

// ---------------------------------------------------------------------------
// Lowercase mapping

// The full lowercase mapping of one character: up to three code points (İ
// gives i followed by U+0307 COMBINING DOT ABOVE). The mapping is that of the
// character on its own, with no language and no context (Σ always gives σ).
struct LowercaseMapping {
    std::array<char32_t, 3> cps{};
    std::uint8_t size = 0;

    const char32_t* begin() const noexcept { return cps.data(); }
    const char32_t* end() const noexcept { return cps.data() + size; }
};

// The full lowercase mapping of a non-ASCII character (the slow path of
// `lowercase_full`).
LowercaseMapping lowercase_full_non_ascii(char32_t cp) noexcept;

// The full lowercase mapping of `cp`. Code points outside the Unicode range
// map to themselves.
// One character folded for case-insensitive matching that keeps positions:
// A-Z to a-z, other characters below U+00C0 unchanged, from U+00C0 on the
// first character of the full lowercase mapping (so always one character).
char32_t fold_char(char32_t c) noexcept;

inline LowercaseMapping lowercase_full(char32_t cp) noexcept {
    if (cp < 0x80) {
        LowercaseMapping m;
        m.cps[0] = (cp >= 'A' && cp <= 'Z') ? cp + 0x20 : cp;
        m.size = 1;
        return m;
    }
    return lowercase_full_non_ascii(cp);
}

// `text` with each character replaced by its full lowercase mapping, each
// character mapped on its own. Invalid bytes are kept as they are.
std::string lowercase_full(std::string_view text);

// Whether lowercase_full(a) == lowercase_full(b), without building either
// while both run in ASCII: the equality of the case-insensitive lookups,
// called once per candidate of a scan.
bool lowercase_forms_equal(std::string_view a, std::string_view b);

// Eight ASCII bytes (each below 0x80) with A to Z made lowercase: a byte's
// top bit is set by adding 0x3F when it is 'A' or above and by adding 0x25
// when it is above 'Z'; no sum carries into the next byte.
constexpr std::uint64_t ascii_lowercase_word(std::uint64_t w) noexcept {
    const std::uint64_t upper =
        (w + 0x3F3F3F3F3F3F3F3Full) & ~(w + 0x2525252525252525ull) & 0x8080808080808080ull;
    return w | (upper >> 2);
}

// lowercase_forms_equal(lower, text) where `lower` is an ASCII text that is
// its own lowercase form, as far as ASCII decides it: none when `text` holds
// a byte at or above 0x80 (its full lowercase form may still equal `lower`:
// the Kelvin sign lowercases to k), else the answer. Lengths first, then the
// bytes folded eight at a time: a few nanoseconds per text of a scan.
inline std::optional<bool> ascii_lowercase_equal(std::string_view lower,
                                                 std::string_view text) noexcept {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    if (text.size() != lower.size()) {
        if (is_ascii(text)) return false;
        return std::nullopt;
    }
    // A difference in the ASCII bytes before any other byte settles it, as
    // in lowercase_forms_equal.
    const std::size_t n = text.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::uint64_t l;
        std::memcpy(&w, text.data() + i, 8);
        std::memcpy(&l, lower.data() + i, 8);
        if (w & kHigh) return std::nullopt;
        if (ascii_lowercase_word(w) != l) return false;
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) return std::nullopt;
        const unsigned folded = (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
        if (folded != static_cast<unsigned char>(lower[i])) return false;
    }
    return true;
}

// Walks the lowercase form of a text code point by code point without
// building it: the full lowercase mapping of each character in turn. An
// invalid UTF-8 byte b yields kInvalidByteBase + b, a value above every code
// point, so that distinct invalid bytes stay distinct and sort after all
// characters. ASCII characters take an inline path.
//
//     LowercaseCodePoints it(text);
//     char32_t c;
//     while (it.next(c)) { ... }
class LowercaseCodePoints {
  public:
    static constexpr char32_t kInvalidByteBase = 0x110000;

    explicit LowercaseCodePoints(std::string_view text) noexcept : text_(text) {}

    // Gives the next code point in `out`; false at the end of the text.
    bool next(char32_t& out) noexcept {
        if (pending_pos_ < pending_.size) {
            out = pending_.cps[pending_pos_++];
            return true;
        }
        if (pos_ >= text_.size()) return false;
        const auto byte = static_cast<unsigned char>(text_[pos_]);
        if (byte < 0x80) {
            ++pos_;
            out = (byte >= 'A' && byte <= 'Z') ? char32_t(byte + 0x20) : char32_t(byte);
            return true;
        }
        return next_non_ascii(out);
    }

    // True when nothing is left to yield.
    bool done() const noexcept { return pending_pos_ >= pending_.size && pos_ >= text_.size(); }

  private:
    bool next_non_ascii(char32_t& out) noexcept;

    std::string_view text_;
    std::size_t pos_ = 0;
    LowercaseMapping pending_;
    std::uint8_t pending_pos_ = 0;
};

// ---------------------------------------------------------------------------
// Trimming by Unicode White_Space; the results view `text`.

// An ASCII character above the blank, which cannot be white space: most
// texts that are trimmed (numbers, references, names) end in one on both
// sides, and the trims test it before decoding anything.
inline bool plainly_not_white_space(char c) noexcept {
    const auto b = static_cast<unsigned char>(c);
    return b > ' ' && b < 0x80;
}

std::string_view trim_white_space_start(std::string_view text) noexcept;
std::string_view trim_white_space_end(std::string_view text) noexcept;
std::string_view trim_white_space(std::string_view text) noexcept;

}  // namespace calvix
