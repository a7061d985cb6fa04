// core/unicode.cpp — UTF-8 decoding and encoding, character properties, the
// full lowercase mapping and trimming, backed by ICU for non-ASCII characters.
#include "core/unicode.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

namespace calvix {

namespace {

bool is_continuation(unsigned char b) noexcept {
    return (b & 0xC0) == 0x80;
}

constexpr Utf8Char kInvalid{kReplacementChar, 1, false};

bool in_unicode_range(char32_t cp) noexcept {
    return cp <= kMaxCodePoint;
}

bool is_surrogate(char32_t cp) noexcept {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

}  // namespace

// The well-formed sequences: the lead byte fixes the length and the allowed
// range of the second byte (which rules out overlong forms, surrogates and
// values above U+10FFFF); every later byte is a plain continuation byte.
Utf8Char decode_utf8_at(std::string_view text, std::size_t pos) noexcept {
    const std::size_t avail = text.size() - pos;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data() + pos);
    const unsigned char b0 = s[0];
    if (b0 < 0x80) return {b0, 1, true};
    std::uint8_t length;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return kInvalid;
    }
    if (avail < length) return kInvalid;
    if (s[1] < lo || s[1] > hi) return kInvalid;
    cp = (cp << 6) | (s[1] & 0x3F);
    for (std::uint8_t i = 2; i < length; ++i) {
        if (!is_continuation(s[i])) return kInvalid;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return {cp, length, true};
}

Utf8Char decode_utf8_before(std::string_view text, std::size_t end) noexcept {
    const auto last = static_cast<unsigned char>(text[end - 1]);
    if (last < 0x80) return {last, 1, true};
    std::size_t start = end - 1;
    const std::size_t stop = end >= 4 ? end - 4 : 0;
    while (start > stop && is_continuation(static_cast<unsigned char>(text[start]))) --start;
    const Utf8Char c = decode_utf8_at(text, start);
    if (c.valid && start + c.length == end) return c;
    return kInvalid;
}

std::size_t encode_utf8(char32_t cp, char* out) noexcept {
    if (!in_unicode_range(cp) || is_surrogate(cp)) cp = kReplacementChar;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

void append_utf8(std::string& out, char32_t cp) {
    char buf[4];
    out.append(buf, encode_utf8(cp, buf));
}

std::size_t append_well_formed_at(std::string& out, std::string_view text, std::size_t pos) {
    const Utf8Char c = decode_utf8_at(text, pos);
    if (c.valid) {
        out.append(text.data() + pos, c.length);
    } else {
        append_utf8(out, kReplacementChar);
    }
    return c.length;
}

// Texts of 64 bytes or more are tested 64 bytes at a time (eight words OR-ed
// together, one branch per block); shorter texts and the tail eight bytes at a
// time, then byte by byte.
namespace {

// The lead bytes among the eight bytes at `p`: a continuation byte has its
// top bit set and the one below it clear. Texts of megabytes (a cell being
// edited) are walked a word at a time.
int lead_bytes_in_word(const char* p) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
    // One bit per continuation byte, at the bottom of its byte; the multiply
    // sums the eight into the top byte (no popcount instruction assumed).
    const std::uint64_t ones = (word & ~(word << 1) & kTopBits) >> 7;
    return 8 - static_cast<int>((ones * 0x0101010101010101ull) >> 56);
}

}  // namespace

std::size_t count_lead_bytes_up_to(std::string_view text, std::size_t cap) noexcept {
    std::size_t chars = 0, i = 0;
    // Whole words while they cannot carry the count past `cap`.
    for (; i + 8 <= text.size() && chars + 8 <= cap; i += 8)
        chars += static_cast<std::size_t>(lead_bytes_in_word(text.data() + i));
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > cap) break;
    }
    return chars;
}

std::string_view first_bytes(std::string_view text, std::size_t max_bytes) noexcept {
    if (text.size() <= max_bytes) return text;
    std::size_t end = max_bytes;
    while (end > 0 && is_continuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

std::string_view first_chars(std::string_view text, std::size_t count) noexcept {
    std::size_t chars = 0, i = 0;
    // Whole words while the lead byte after the first `count` lies beyond.
    for (; i + 8 <= text.size(); i += 8) {
        const auto leads = static_cast<std::size_t>(lead_bytes_in_word(text.data() + i));
        if (chars + leads > count) break;
        chars += leads;
    }
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == count)
            return text.substr(0, i);
    }
    return text;
}

bool is_ascii(std::string_view text) noexcept {
    const char* p = text.data();
    std::size_t n = text.size();
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    for (; n >= 64; p += 64, n -= 64) {
        std::uint64_t w[8];
        std::memcpy(w, p, 64);
        if ((w[0] | w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7]) & kHigh) return false;
    }
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & kHigh) return false;
    }
    for (; n > 0; ++p, --n) {
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    }
    return true;
}

bool is_white_space(char32_t cp) noexcept {
    if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
    // Below the Ogham space mark only the next line and no-break space are
    // white space: the Latin, Greek, Cyrillic and other scripts of the
    // texts word wrapping scans go without a property lookup.
    if (cp < 0x1680) return cp == 0x85 || cp == 0xA0;
    return in_unicode_range(cp) && u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t cp) noexcept {
    if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
    return in_unicode_range(cp) && u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t cp) noexcept {
    if (cp < 0x80) return cp >= '0' && cp <= '9';
    if (!in_unicode_range(cp)) return false;
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

// The full lowercase mapping of a character taken on its own equals ICU's
// simple mapping except for U+0130 (capital I with dot above), the one
// unconditional multi-character lowercase mapping; the contextual and
// language-specific mappings do not apply to a lone character in the root
// locale. The unit tests check this against ICU's full string lowercasing for
// every code point, so a new Unicode version that adds such a mapping fails
// loudly instead of comparing wrongly.
LowercaseMapping lowercase_full_non_ascii(char32_t cp) noexcept {
    LowercaseMapping m;
    if (cp == 0x130) {
        m.cps = {U'i', 0x307, 0};
        m.size = 2;
        return m;
    }
    m.cps[0] =
        in_unicode_range(cp) ? static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp))) : cp;
    m.size = 1;
    return m;
}

std::string lowercase_full(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    if (is_ascii(text)) {
        for (char c : text) out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c);
        return out;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out.push_back((byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 0x20)
                                                       : text[pos]);
            ++pos;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, pos);
        if (!c.valid) {
            out.push_back(text[pos]);
        } else {
            for (char32_t m : lowercase_full_non_ascii(c.cp)) append_utf8(out, m);
        }
        pos += c.length;
    }
    return out;
}

bool lowercase_forms_equal(std::string_view a, std::string_view b) {
    // Over a common ASCII prefix both forms are the bytes folded one for
    // one, so the first folded difference there settles it; from the first
    // byte at or above 0x80 on (a character boundary in both, since ASCII
    // bytes never lie inside a sequence) the forms of the rests decide. No
    // character maps to nothing, so an ASCII text that ends first differs.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if ((x | y) >= 0x80) return lowercase_full(a.substr(i)) == lowercase_full(b.substr(i));
        if (x == y) continue;
        const unsigned fx = (x >= 'A' && x <= 'Z') ? x + 0x20 : x;
        const unsigned fy = (y >= 'A' && y <= 'Z') ? y + 0x20 : y;
        if (fx != fy) return false;
    }
    // Equal over the shorter one: the longer one's rest has a form of its
    // own, never empty.
    return a.size() == b.size();
}

bool LowercaseCodePoints::next_non_ascii(char32_t& out) noexcept {
    const Utf8Char c = decode_utf8_at(text_, pos_);
    if (!c.valid) {
        out = kInvalidByteBase + static_cast<unsigned char>(text_[pos_]);
        ++pos_;
        return true;
    }
    pos_ += c.length;
    pending_ = lowercase_full_non_ascii(c.cp);
    pending_pos_ = 1;
    out = pending_.cps[0];
    return true;
}

std::string_view trim_white_space_start(std::string_view text) noexcept {
    if (text.empty() || plainly_not_white_space(text.front())) return text;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Char c = decode_utf8_at(text, pos);
        if (!c.valid || !is_white_space(c.cp)) break;
        pos += c.length;
    }
    return text.substr(pos);
}

std::string_view trim_white_space_end(std::string_view text) noexcept {
    if (text.empty() || plainly_not_white_space(text.back())) return text;
    std::size_t end = text.size();
    while (end > 0) {
        const Utf8Char c = decode_utf8_before(text, end);
        if (!c.valid || !is_white_space(c.cp)) break;
        end -= c.length;
    }
    return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) noexcept {
    return trim_white_space_end(trim_white_space_start(text));
}

char32_t fold_char(char32_t c) noexcept {
    if (c < 0xC0) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    const LowercaseMapping m = lowercase_full(c);
    return m.size == 0 ? c : m.cps[0];
}

bool is_well_formed_utf8(std::string_view text) noexcept {
    const std::size_t size = text.size();
    for (std::size_t pos = 0; pos < size;) {
        // ASCII, most of most texts, is passed over 32 bytes at a time; a
        // block holding anything else is read character by character.
        if (pos + 32 <= size && is_ascii(text.substr(pos, 32))) {
            pos += 32;
            continue;
        }
        for (const std::size_t stop = std::min(size, pos + 32); pos < stop;) {
            if (static_cast<unsigned char>(text[pos]) < 0x80) {
                ++pos;
                continue;
            }
            const Utf8Char c = decode_utf8_at(text, pos);
            if (!c.valid) return false;
            pos += c.length;
        }
    }
    return true;
}

}  // namespace calvix
