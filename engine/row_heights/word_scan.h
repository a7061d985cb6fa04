// engine/row_heights/word_scan.h — the widths of the words of a text's
// paragraph lines, found and added up as the bytes are scanned, handed to a
// sink for each line in order: the line counts place them at once, the
// batches keep them to place several texts side by side.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/unicode.h"
#include "engine/text_metrics/estimate_text_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::engine::word_scan {

// What a chunk's scan makes of a byte: white space, a byte it stops at (the
// first bytes of characters of three and four bytes, and C0 and C1, which
// start none, left to the code points; LF, which ends a paragraph line),
// the second byte or the first of a character of two bytes (C2 to DF; C2
// starts the two white spaces among them).
inline constexpr std::uint8_t kBlank = 1, kStop = 2, kTail = 4, kLead = 8, kC2 = 16;
inline constexpr std::array<std::uint8_t, 256> kByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned b : {' ', '\t', '\n', '\v', '\f', '\r'}) classes[b] = kBlank;
    classes['\n'] |= kStop;
    for (unsigned b = 0x80; b < 0xC0; ++b) classes[b] = kTail;
    classes[0xC0] = classes[0xC1] = kStop;
    for (unsigned b = 0xC2; b < 0xE0; ++b) classes[b] = kLead;
    classes[0xC2] |= kC2;
    for (unsigned b = 0xE0; b < 0x100; ++b) classes[b] = kStop;
    return classes;
}();

// The hundredths of an em each byte adds to a chunk's running sums: an ASCII
// character's width, none for white space; a character of two bytes its
// width on its first byte, none on its second. (The two white spaces among
// them and second bytes after no first are set right afterwards.)
inline constexpr unsigned kTwoByteHundredths = estimate_em_hundredths(0x80);
inline constexpr std::array<std::uint8_t, 256> kByteHundredths = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (unsigned b = 0; b < 0x80; ++b)
        bytes[b] = (kByteClasses[b] & kBlank) != 0 ? 0 : kAsciiEmHundredths[b];
    for (unsigned b = 0xC0; b < 0x100; ++b) bytes[b] = kTwoByteHundredths;
    return bytes;
}();
static_assert(estimate_em_hundredths(0x7FF) == kTwoByteHundredths);

// A chunk of a line's bytes, bit i for its byte i, none from its length on:
// its ASCII white space, and the bytes it cannot take as they come (those it
// stops at, C2 and second bytes after no first byte; from the first it stops
// at on, maybe others). Most chunks have none of the second kind, so that
// the scan tells them apart only where there are some.
struct ChunkMasks {
    std::uint64_t blanks;
    std::uint64_t unusual;
};

#if defined(__SSE2__)
// The masks of the sixteen bytes `v` (as ChunkMasks, sixteen bits each), the
// bytes before them first bytes of characters of two bytes where
// `leads_before` has its last byte set; answers v's first bytes in `leads`.
inline void sixteen_masks(__m128i v, __m128i leads_before, __m128i& leads, std::uint32_t& blanks,
                          std::uint32_t& unusual) noexcept {
    // Tab to carriage return are 9 to 13: v + 77 is 80 to 84 there, the
    // least as signed bytes.
    const __m128i controls = _mm_add_epi8(v, _mm_set1_epi8(0x77));
    const __m128i blank =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                     _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0x85)), controls));
    // Second bytes are 80 to BF: below C0 taken as signed.
    const __m128i tails = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(0xC0)), v);
    // First bytes are C2 to DF: v - C2 is at most 1D there.
    const __m128i from_c2 = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2)));
    leads = _mm_cmpeq_epi8(_mm_min_epu8(from_c2, _mm_set1_epi8(0x1D)), from_c2);
    const __m128i c2 = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xC2)));
    // From C0 on, the first bytes taken out and C2 put back: C0 to C2, and
    // from E0 on.
    const __m128i from_c0 =
        _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xC0))), v);
    const __m128i after_lead =
        _mm_or_si128(_mm_slli_si128(leads, 1), _mm_srli_si128(leads_before, 15));
    const __m128i odd = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(leads, from_c0), c2),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    blanks = static_cast<std::uint32_t>(_mm_movemask_epi8(blank));
    unusual = static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(odd, _mm_andnot_si128(after_lead, tails))));
}
#endif

// The masks of the `len` (at most 64) bytes from `at` of the line of `size`
// bytes at `line`. Sixteen bytes at a time where the processor can, the last
// ones of a line of sixteen and more as its last sixteen; the rest by the
// byte classes. A chunk never starts at the second byte of a character, so
// that a second byte there has no first byte before it.
inline ChunkMasks chunk_masks(const unsigned char* line, std::size_t at, std::size_t len,
                              std::size_t size) noexcept {
    std::uint64_t blanks = 0;
    std::uint64_t unusual = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (size >= 16) {
        __m128i leads = _mm_setzero_si128();
        std::uint32_t sixteen_blanks;
        std::uint32_t sixteen_unusual;
        for (; i < len && at + i + 16 <= size; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + i));
            sixteen_masks(v, leads, leads, sixteen_blanks, sixteen_unusual);
            blanks |= std::uint64_t{sixteen_blanks} << i;
            unusual |= std::uint64_t{sixteen_unusual} << i;
        }
        if (i < len) {
            // The line's last sixteen bytes: those looked at already drop off.
            const std::size_t seen = at + i - (size - 16);
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + size - 16));
            sixteen_masks(v, _mm_setzero_si128(), leads, sixteen_blanks, sixteen_unusual);
            blanks |= std::uint64_t{sixteen_blanks >> seen} << i;
            unusual |= std::uint64_t{sixteen_unusual >> seen} << i;
            i = len;
        }
    }
#endif
    for (; i < len; ++i) {
        const unsigned c = kByteClasses[line[at + i]];
        const bool after_lead = at + i > 0 && (kByteClasses[line[at + i - 1]] & kLead) != 0;
        blanks |= std::uint64_t{(c & kBlank) != 0} << i;
        unusual |= std::uint64_t{(c & (kStop | kC2)) != 0 || ((c & kTail) != 0 && !after_lead)}
                   << i;
    }
    const std::uint64_t in_chunk = len == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
    return ChunkMasks{blanks & in_chunk, unusual & in_chunk};
}

// The unusual bytes of a chunk at `bytes` told apart: the first of those
// the chunks stop at into `stop`, those before it into `irregular`.
inline void split_unusual(const unsigned char* bytes, std::uint64_t unusual, std::uint64_t& stop,
                          std::uint64_t& irregular) noexcept {
    for (; unusual != 0; unusual &= unusual - 1) {
        const std::uint64_t bit = unusual & (~unusual + 1);
        if ((kByteClasses[bytes[std::countr_zero(unusual)]] & kStop) != 0) {
            stop = bit;
            return;
        }
        irregular |= bit;
    }
}

// A chunk's running sums: at i the sum of its bytes' hundredths through
// byte i.
using ChunkSums = std::array<std::uint16_t, 64>;

// The sums of the hundredths of the `len` (at most 64) bytes at `bytes` from
// the first through each, into `through`, by kByteHundredths; answers the
// whole sum. Apart from the words' handing on, which needs every register it
// can get: inside it, the loop kept reloading its pointers from the stack.
[[gnu::noinline]] unsigned running_sums(const unsigned char* bytes, std::size_t len,
                                        ChunkSums& through) noexcept;

// Sets right the sums and blanks of the `len` bytes at `bytes` where
// `irregular` has them: a no-break space or next line (C2 A0, C2 85) is
// white space of no width, a second byte after no first one is a character
// of its own. Answers the whole sum.
[[gnu::noinline]] unsigned settle_irregular(const unsigned char* bytes, std::size_t len,
                                            std::uint64_t irregular, std::uint64_t& blanks,
                                            ChunkSums& through) noexcept;

// The masks (as chunk_masks gives them) and running sums (as running_sums,
// for the bytes before the first the chunk stops at) of the whole chunk of
// 64 bytes at `bytes`: on processors with AVX2, the sums thirty-two bytes
// at a time rather than byte by byte. avx2_chunks() says whether the scans
// take whole chunks so: a speed device, off under the plain-evaluation
// switch, and on other processors.
bool avx2_chunks() noexcept;
ChunkMasks whole_chunk_avx2(const unsigned char* bytes, ChunkSums& through) noexcept;

// Hands the widths of the words of one paragraph line to `Sink` as they
// come, their widths from `Widths` (em_run_width of their hundredths of an
// em). White space adds nothing to the running sum of the hundredths of its
// characters, so a word's width is the sum where it ends less the sum where
// the word before it ended. Runs of ASCII and of characters of two bytes
// are taken 64 bytes at a time: the running sums without a branch, and the
// word ends from a mask of the blanks (a letter before a blank), so that
// nothing is decided byte by byte.
//
// `Sink` is a small value with `void operator()(float width)`: it is held
// in locals through each run of bytes (the width table's writes could alias
// it for all the compiler knows, which kept it in memory, a store and a load
// on every word's path) and handed back by `finish()`.
template <class Widths, class Sink>
class WordScanner {
  public:
    WordScanner(Widths& widths, Sink sink) noexcept
        : widths_(widths), sink_(sink), avx2_(avx2_chunks()) {}

    // The chunks of the line of `size` bytes at `line` from `at` on, up to
    // its end or the first byte they stop at; moves `at` there.
    void chunks(const unsigned char* line, std::size_t& at, std::size_t size) {
        Sink sink = sink_;
        std::uint64_t set = set_;
        Widths& widths = widths_;
        const auto set_word = [&](std::uint64_t end) {
            sink(widths(end - set));
            set = end;
        };
        while (at < size) {
            std::size_t len = std::min<std::size_t>(64, size - at);
            ChunkSums through;
            const bool whole = avx2_ && len == 64;
            const ChunkMasks masks =
                whole ? whole_chunk_avx2(line + at, through) : chunk_masks(line, at, len, size);
            std::uint64_t stop = 0;
            std::uint64_t irregular = 0;
            if (masks.unusual != 0) split_unusual(line + at, masks.unusual, stop, irregular);
            if (stop != 0) {
                len = static_cast<std::size_t>(std::countr_zero(stop));
                if (len == 0) break;
            } else if (len == 64 && at + 64 < size && (kByteClasses[line[at + 63]] & kLead) != 0) {
                len = 63;  // the first byte of a character goes with its second
            }
            const std::uint64_t in_chunk =
                len == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1;
            std::uint64_t blanks = masks.blanks & in_chunk;
            unsigned sum = whole ? through[len - 1] : running_sums(line + at, len, through);
            // (A first byte left to the next chunk is left there with all it is.)
            if ((irregular &= in_chunk) != 0)
                sum = settle_irregular(line + at, len, irregular, blanks, through);
            const std::uint64_t letters = ~blanks & in_chunk;
            const std::uint64_t base = sum_;
            // A word that ran up to the chunk ends before its first byte
            // when that is a blank.
            if (in_word_ && (letters & 1) == 0) set_word(base);
            for (std::uint64_t ends = letters & (blanks >> 1); ends != 0; ends &= ends - 1)
                set_word(base + through[static_cast<std::size_t>(std::countr_zero(ends))]);
            in_word_ = static_cast<unsigned>(letters >> (len - 1)) & 1u;
            sum_ = base + sum;
            at += len;
            if (stop != 0) break;
        }
        sink_ = sink;
        set_ = set;
    }

    void code_point(char32_t cp) {
        if (is_white_space(cp)) {
            if (in_word_) set_word(sum_);
            in_word_ = 0;
        } else {
            sum_ += estimate_em_hundredths(cp);
            in_word_ = 1;
        }
    }

    // The sink once the line's last word is handed on.
    Sink finish() {
        if (in_word_) set_word(sum_);
        in_word_ = 0;
        return sink_;
    }

  private:
    void set_word(std::uint64_t end) {
        sink_(widths_(end - set_));
        set_ = end;
    }

    Widths& widths_;
    Sink sink_;
    std::uint64_t sum_ = 0;
    std::uint64_t set_ = 0;
    unsigned in_word_ = 0;
    bool avx2_;
};

// The words of the bytes of `text` from `at` on up to its end or its next
// LF, and moves `at` there.
template <class Widths, class Sink>
void scan_to_line_end(std::string_view text, std::size_t& at, WordScanner<Widths, Sink>& words) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (at < text.size()) {
        words.chunks(bytes, at, text.size());
        while (at < text.size() && (kByteClasses[bytes[at]] & kStop) != 0) {
            if (bytes[at] == '\n') return;
            words.code_point(next_code_point(text, at));
        }
    }
}

// The words of each paragraph line of `text`, as for_each_paragraph_line
// gives them, found in one scan of it (a CR before an LF, white space, ends
// no word and adds no width): `start(bytes)` answers the sink for a line
// with `bytes` bytes of the text left from its start on, `end(sink)` takes
// it back after the line's last word.
template <class Widths, class Start, class End>
void scan_paragraph_lines(std::string_view text, Widths& widths, Start&& start, End&& end) {
    std::size_t at = 0;
    while (at < text.size()) {
        WordScanner words(widths, start(text.size() - at));
        scan_to_line_end(text, at, words);
        end(words.finish());
        ++at;  // past the LF, or past the end
    }
}

}  // namespace calvix::engine::word_scan
