// engine/row_heights/wrapped_lines.cpp — counting a text's wrapped lines
// word by word.
#include "engine/row_heights/wrapped_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "core/byte_search.h"
#include "core/unicode.h"
#include "engine/text_metrics/estimate_text_width.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::engine {

void WordWidths::use_font(float size, bool bold) noexcept {
    if (font_ != 0 && std::bit_cast<std::uint32_t>(size) == std::bit_cast<std::uint32_t>(size_) &&
        bold == bold_)
        return;
    size_ = size;
    bold_ = bold;
    if (++font_ == 0) {
        // Font numbers have come round: entries of a font long gone could
        // pass for this one's.
        entries_.fill(Entry{});
        font_ = 1;
    }
}

float WordWidths::operator()(std::uint64_t hundredths) noexcept {
    if (hundredths >= kTabled) return em_run_width(hundredths, size_, bold_);
    Entry& entry = entries_[static_cast<std::size_t>(hundredths)];
    if (entry.font != font_) entry = Entry{em_run_width(hundredths, size_, bold_), font_};
    return entry.width;
}

namespace {

// Each ASCII character's width in hundredths of an em, by its byte, and
// kAsciiBlank for white space.
constexpr unsigned kAsciiBlank = 0;
constexpr std::array<std::uint8_t, 128> kAsciiWordHundredths = [] {
    std::array<std::uint8_t, 128> bytes = kAsciiEmHundredths;
    for (unsigned b : {' ', '\t', '\n', '\v', '\f', '\r'}) bytes[b] = kAsciiBlank;
    return bytes;
}();
static_assert(std::ranges::find(kAsciiEmHundredths, kAsciiBlank) == kAsciiEmHundredths.end());

// Which of the first `len` (at most 64) ASCII bytes at `bytes` are white
// space: bit i for byte i, none from `len` on. Sixteen bytes at a time where
// the processor can, reading up to `readable` bytes (at least `len`) for the
// last sixteen; the rest by the width table.
std::uint64_t ascii_blanks(const unsigned char* bytes, std::size_t len,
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
// sum. Apart from the words' placing, which needs every register it can
// get: inside it, the loop kept reloading its pointers from the stack.
[[gnu::noinline]] unsigned running_sums(const unsigned char* bytes, std::size_t len,
                                        std::array<std::uint16_t, 64>& through) noexcept {
    unsigned sum = 0;
    for (std::size_t i = 0; i < len; ++i) {
        sum += kAsciiWordHundredths[bytes[i]];
        through[i] = static_cast<std::uint16_t>(sum);
    }
    return sum;
}

// Sets the words of one paragraph line on its lines, as they come, by
// place_wrapped_word, their widths from `Widths` (em_run_width of their
// hundredths of an em). White space adds nothing to the running sum of the
// hundredths of its characters, so a word's width is the sum where it ends
// less the sum where the word before it ended. Runs of ASCII are taken 64
// bytes at a time: the running sums without a branch, and the word ends
// from a mask of the blanks (a letter before a blank), so that nothing is
// decided byte by byte.
template <class Widths>
class WordSetter {
  public:
    WordSetter(Widths& widths, float blank, float avail) noexcept
        : widths_(widths), blank_(blank), avail_(avail) {}

    // The ASCII bytes `run`, with `readable` bytes from its start on that
    // may be read (at least its own).
    void ascii_run(std::string_view run, std::size_t readable) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
        // The running state in locals for the run: the width table's writes
        // could alias the members for all the compiler knows, which kept
        // them in memory, a store and a load on every word's path.
        Placing p{lines_, used_, set_, blank_, avail_};
        const auto set_word = [&](std::uint64_t end) { p.set_word(widths_, end); };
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
        lines_ = p.lines;
        used_ = p.used;
        set_ = p.set;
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

    // The lines the paragraph line takes, its last word set.
    double lines() {
        if (in_word_) set_word(sum_);
        in_word_ = 0;
        return lines_;
    }

  private:
    // The words' placing so far: the lines, the width used of the last and
    // the running sum where the last word placed ended.
    struct Placing {
        double lines;
        float used;
        std::uint64_t set;
        float blank;
        float avail;

        void set_word(Widths& widths, std::uint64_t end) {
            place_wrapped_word(widths(end - set), blank, avail, lines, used);
            set = end;
        }
    };

    void set_word(std::uint64_t end) {
        Placing p{lines_, used_, set_, blank_, avail_};
        p.set_word(widths_, end);
        lines_ = p.lines;
        used_ = p.used;
        set_ = p.set;
    }

    Widths& widths_;
    float blank_;
    float avail_;
    double lines_ = 1;
    float used_ = 0.0f;
    std::uint64_t sum_ = 0;
    std::uint64_t set_ = 0;
    unsigned in_word_ = 0;
};

// em_run_width worked out for each word.
struct DirectWidths {
    float size;
    bool bold;
    float operator()(std::uint64_t hundredths) const noexcept {
        return em_run_width(hundredths, size, bold);
    }
};

template <class Widths>
double count_lines(std::string_view text, float blank, float avail, Widths& widths) {
    double total = 0;
    for_each_paragraph_line(text, [&](std::string_view line) {
        WordSetter<Widths> words(widths, blank, avail);
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t ascii_end = ascii_run_end(line, i);
            words.ascii_run(line.substr(i, ascii_end - i), line.size() - i);
            i = ascii_end;
            while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x80)
                words.code_point(next_code_point(line, i));
        }
        total += words.lines();
    });
    return std::max(total, 1.0);
}

}  // namespace

double wrapped_line_count(std::string_view text, float size, bool bold, float avail) {
    DirectWidths widths{size, bold};
    return count_lines(text, widths(kAsciiEmHundredths[' ']), avail, widths);
}

double wrapped_line_count(std::string_view text, float size, bool bold, float avail,
                          WordWidths& widths) {
    widths.use_font(size, bold);
    return count_lines(text, widths(kAsciiEmHundredths[' ']), avail, widths);
}

}  // namespace calvix::engine
