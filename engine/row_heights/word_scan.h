// engine/row_heights/word_scan.h — the widths of the words of a paragraph
// line, found and added up as the bytes are scanned, handed to a sink in
// order: the line counts place them at once, the batches keep them to place
// several texts side by side.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/byte_search.h"
#include "core/unicode.h"
#include "engine/text_metrics/estimate_text_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::engine::word_scan {

// Each ASCII character's width in hundredths of an em, by its byte, and
// kAsciiBlank for white space.
inline constexpr unsigned kAsciiBlank = 0;
inline constexpr std::array<std::uint8_t, 128> kAsciiWordHundredths = [] {
    std::array<std::uint8_t, 128> bytes = kAsciiEmHundredths;
    for (unsigned b : {' ', '\t', '\n', '\v', '\f', '\r'}) bytes[b] = kAsciiBlank;
    return bytes;
}();
static_assert(std::ranges::find(kAsciiEmHundredths, kAsciiBlank) == kAsciiEmHundredths.end());

// Which of the first `len` (at most 64) ASCII bytes at `bytes` are white
// space: bit i for byte i, none from `len` on. Sixteen bytes at a time where
// the processor can, reading up to `readable` bytes (at least `len`) for the
// last sixteen; the rest by the width table.
inline std::uint64_t ascii_blanks(const unsigned char* bytes, std::size_t len,
                                  std::size_t readable) noexcept {
    std::uint64_t mask = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i < len && i + 16 <= readable; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Tab to carriage return are 9 to 13: v - 9 is at most 4 there.
        const __m128i controls = _mm_sub_epi8(v, _mm_set1_epi8(9));
        const __m128i blank =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                         _mm_cmpeq_epi8(_mm_min_epu8(controls, _mm_set1_epi8(4)), controls));
        mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(blank))} << i;
    }
#endif
    for (; i < len; ++i) mask |= std::uint64_t{kAsciiWordHundredths[bytes[i]] == kAsciiBlank} << i;
    // Bytes read past the run (not ASCII, or not looked at) are no blanks.
    return len == 64 ? mask : mask & ((std::uint64_t{1} << len) - 1);
}

// The sums of the hundredths of the `len` (at most 64) ASCII bytes at
// `bytes` from the first through each, into `through`; answers the whole
// sum. Apart from the words' handing on, which needs every register it can
// get: inside it, the loop kept reloading its pointers from the stack.
[[gnu::noinline]] unsigned running_sums(const unsigned char* bytes, std::size_t len,
                                        std::array<std::uint16_t, 64>& through) noexcept;

// Hands the widths of the words of one paragraph line to `Sink` as they
// come, their widths from `Widths` (em_run_width of their hundredths of an
// em). White space adds nothing to the running sum of the hundredths of its
// characters, so a word's width is the sum where it ends less the sum where
// the word before it ended. Runs of ASCII are taken 64 bytes at a time: the
// running sums without a branch, and the word ends from a mask of the blanks
// (a letter before a blank), so that nothing is decided byte by byte.
//
// `Sink` is a small value with `void operator()(float width)`: it is held
// in locals through each run of bytes (the width table's writes could alias
// it for all the compiler knows, which kept it in memory, a store and a load
// on every word's path) and handed back by `sink()`.
template <class Widths, class Sink>
class WordScanner {
  public:
    WordScanner(Widths& widths, Sink sink) noexcept : widths_(widths), sink_(sink) {}

    // The ASCII bytes `run`, with `readable` bytes from its start on that
    // may be read (at least its own).
    void ascii_run(std::string_view run, std::size_t readable) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
        Sink sink = sink_;
        std::uint64_t set = set_;
        Widths& widths = widths_;
        const auto set_word = [&](std::uint64_t end) {
            sink(widths(end - set));
            set = end;
        };
        for (std::size_t at = 0; at < run.size(); at += 64) {
            const std::size_t len = std::min<std::size_t>(64, run.size() - at);
            const std::uint64_t blanks = ascii_blanks(bytes + at, len, readable - at);
            const std::uint64_t letters =
                ~blanks & (len == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << len) - 1);
            std::array<std::uint16_t, 64> through;
            const unsigned sum = running_sums(bytes + at, len, through);
            const std::uint64_t base = sum_;
            // A word that ran up to the chunk ends before its first byte
            // when that is a blank.
            if (in_word_ && (letters & 1) == 0) set_word(base);
            for (std::uint64_t ends = letters & (blanks >> 1); ends != 0; ends &= ends - 1)
                set_word(base + through[static_cast<std::size_t>(std::countr_zero(ends))]);
            in_word_ = static_cast<unsigned>(letters >> (len - 1)) & 1u;
            sum_ = base + sum;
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
};

// The words of the paragraph line `line` handed to `sink`; answers the sink
// after the last.
template <class Widths, class Sink>
Sink scan_words(std::string_view line, Widths& widths, Sink sink) {
    WordScanner<Widths, Sink> words(widths, sink);
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t ascii_end = ascii_run_end(line, i);
        words.ascii_run(line.substr(i, ascii_end - i), line.size() - i);
        i = ascii_end;
        while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x80)
            words.code_point(next_code_point(line, i));
    }
    return words.finish();
}

}  // namespace calvix::engine::word_scan
