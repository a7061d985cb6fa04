// engine/row_heights/wrapped_lines.h — how many lines a wrapped text takes
// at a width: the count a row's automatic height is made from.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

namespace calvix::engine {

// The widths of words by their hundredths of an em, in the font of the text
// measured last, each worked out once (two divisions) and then read back
// while a run of measures keeps to that font: the same floats, one load a
// word. Words of 2,048 hundredths (about twenty ems) and more are worked out
// each time. The table is made by the first use_font: a measurer made for
// rows none of whose texts wrap (an edit's row, as a rule) writes none of
// its 16 KB.
class WordWidths {
  public:
    // Makes the widths those of `size` points, bold when `bold`.
    void use_font(float size, bool bold);

    // em_run_width(hundredths) in the font in use.
    float operator()(std::uint64_t hundredths) noexcept;

  private:
    static constexpr std::size_t kTabled = 2048;
    // A width and the font it was worked out in: the font's number, which
    // use_font moves on at each change of font, so that a change empties
    // the table without a write.
    struct Entry {
        float width = 0.0f;
        std::uint32_t font = 0;
    };
    std::unique_ptr<Entry[]> entries_;
    // kTabled once the table is made; below it every width is worked out.
    std::size_t tabled_ = 0;
    float size_ = 0.0f;
    bool bold_ = false;
    std::uint32_t font_ = 0;
};

// The number of lines `text` wraps into at `avail` pixels wide, in a font of
// `size` points (bold when `bold`), at least one: lines end at each LF (a
// CR before it is dropped), words at white space; a word wider than the
// line takes as many lines as its width needs. Word widths are
// estimate_text_width's.
double wrapped_line_count(std::string_view text, float size, bool bold, float avail);

// wrapped_line_count with the word widths of `widths`, for a run of
// measures: the same count.
double wrapped_line_count(std::string_view text, float size, bool bold, float avail,
                          WordWidths& widths);

// Calls `take` with each paragraph line of `text`, as wrapped_line_count
// sees them: the pieces between LFs, a CR before an LF dropped, and no empty
// line after a last LF.
template <class Take>
void for_each_paragraph_line(std::string_view text, Take&& take) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? lf : lf - start);
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        take(line);
        start = lf == std::string_view::npos ? text.size() : lf + 1;
    }
}

// One word of width `w` set on the paragraph line whose `lines` so far end
// `used` pixels into the last: after a blank of `blank` when it fits on that
// line, else on a new one; a word wider than `avail` takes as many lines as
// its width needs and leaves its remainder as the last line's width.
inline void place_wrapped_word(float w, float blank, float avail, double& lines,
                               float& used) noexcept {
    if (w <= avail) {
        // Without a branch: whether a word goes on a new line is as good as
        // random from one word to the next, and a mispredicted branch cost
        // more than the rest of the word's placing. Adding 0 leaves the
        // count as it was (it is never -0). The blank is added beside the
        // test of `used` rather than after it (the same sum: used is 0 when
        // no blank goes before the word), which shortens the chain of
        // operations from one word's width to the next.
        const float after_blank = used + blank;
        const float v = (used > 0.0f ? after_blank : used) + w;
        const bool wraps = v > avail;
        lines += static_cast<double>(wraps);
        used = wraps ? w : v;
    } else {
        const float k = std::ceil(w / avail);
        lines += (used > 0.0f ? 1.0 : 0.0) + static_cast<double>(k) - 1.0;
        used = w - (k - 1.0f) * avail;
    }
}

}  // namespace calvix::engine
