// engine/row_heights/wrapped_lines.cpp — counting a text's wrapped lines
// word by word.
#include "engine/row_heights/wrapped_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/byte_search.h"
#include "core/unicode.h"
#include "engine/text_metrics/estimate_text_width.h"

namespace calvix::engine {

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

// Sets the words of one paragraph line on its lines, as they come, by
// place_wrapped_word. White space adds nothing to the running sum of the
// hundredths of an em of its characters, so a word's width is the sum where
// it ends less the sum where the word before it ended; runs of ASCII are
// taken that way without a branch per byte, which a scan word by word
// mispredicts at every word's start and end.
class WordSetter {
  public:
    WordSetter(float size, bool bold, float blank, float avail) noexcept
        : size_(size), bold_(bold), blank_(blank), avail_(avail) {}

    void ascii_run(std::string_view run) {
        constexpr std::size_t kBlock = 256;
        for (std::size_t at = 0; at < run.size(); at += kBlock) {
            const std::size_t stop = std::min(run.size(), at + kBlock);
            // A word ends at a blank after a letter: at most at every other
            // byte, and at the block's first byte after the block before.
            std::array<std::uint64_t, kBlock / 2 + 1> ends;
            std::size_t count = 0;
            // In locals: the bytes read could alias the members for all the
            // compiler knows, which would keep them in memory.
            std::uint64_t sum = sum_;
            unsigned in_word = in_word_;
            for (std::size_t i = at; i < stop; ++i) {
                const unsigned hundredths =
                    kAsciiWordHundredths[static_cast<unsigned char>(run[i])];
                const unsigned letter = hundredths != kAsciiBlank ? 1u : 0u;
                sum += hundredths;
                ends[count] = sum;
                count += in_word & (letter ^ 1u);
                in_word = letter;
            }
            sum_ = sum;
            in_word_ = in_word;
            for (std::size_t k = 0; k < count; ++k) set_word(ends[k]);
        }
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
    void set_word(std::uint64_t end) {
        place_wrapped_word(em_run_width(end - set_, size_, bold_), blank_, avail_, lines_, used_);
        set_ = end;
    }

    float size_;
    bool bold_;
    float blank_;
    float avail_;
    double lines_ = 1;
    float used_ = 0.0f;
    std::uint64_t sum_ = 0;
    std::uint64_t set_ = 0;
    unsigned in_word_ = 0;
};

}  // namespace

double wrapped_line_count(std::string_view text, float size, bool bold, float avail) {
    double total = 0;
    const float blank = estimate_text_width(" ", size, bold);
    for_each_paragraph_line(text, [&](std::string_view line) {
        WordSetter words(size, bold, blank, avail);
        std::size_t i = 0;
        while (i < line.size()) {
            const std::size_t ascii_end = ascii_run_end(line, i);
            words.ascii_run(line.substr(i, ascii_end - i));
            i = ascii_end;
            while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x80)
                words.code_point(next_code_point(line, i));
        }
        total += words.lines();
    });
    return std::max(total, 1.0);
}

}  // namespace calvix::engine
