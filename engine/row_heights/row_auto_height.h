// engine/row_heights/row_auto_height.h — automatic row heights: rows grow to
// fit large fonts and wrapped text without the user sizing them.
//
// After an edit, commit re-measures each row that holds a changed cell. The
// height is estimated from font sizes and estimated text widths
// (estimate_text_width), not from real font metrics. Rows the user sized
// (`custom`) are never touched. A row whose measured height equals what it
// already stores is not written, so a sheet that nothing changed stays shared
// with the version before.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Re-measures row `row` of sheet `sheet` in the workbook under edit and sets
// or clears its stored height. A sheet index past the end does nothing.
void update_row_auto_height(model::Workbook& workbook, std::size_t sheet, std::uint32_t row);

// The most threads update_row_auto_heights measures rows on.
inline constexpr unsigned kMaxRowHeightThreads = 8;

// What re-measuring a row comes to: whether its stored height is set or
// cleared (`store`), and to what (`size`, none: the default height).
struct RowHeightMeasure {
    bool store = false;
    std::optional<float> size;
};

// The measure update_row_auto_height stores, changing nothing: `store`
// false for a custom row, a row with nothing to measure and no stored
// height, or a sheet index past the end.
RowHeightMeasure measure_row_auto_height(const model::Workbook& workbook, std::size_t sheet,
                                         std::uint32_t row);

// update_row_auto_height of each of `rows` (ascending, distinct) in turn,
// with the same heights stored: the rows are measured on up to `threads`
// threads (0: as many as the processors allow, up to
// kMaxRowHeightThreads), the workbook only read, then stored in order; the
// sheet is written only when an entry changes.
void update_row_auto_heights(model::Workbook& workbook, std::size_t sheet,
                             std::span<const std::uint32_t> rows, unsigned threads = 0);

// The number of lines `text` wraps into at `avail` pixels wide, in a font of
// `size` points (bold when `bold`), at least one: lines end at each LF (a
// CR before it is dropped), words at white space; a word wider than the
// line takes as many lines as its width needs. Word widths are
// estimate_text_width's.
double wrapped_line_count(std::string_view text, float size, bool bold, float avail);

// One word of width `w` set on the paragraph line whose `lines` so far end
// `used` pixels into the last: after a blank of `blank` when it fits on that
// line, else on a new one; a word wider than `avail` takes as many lines as
// its width needs and leaves its remainder as the last line's width.
inline void place_wrapped_word(float w, float blank, float avail, double& lines,
                               float& used) noexcept {
    if (w <= avail) {
        const float v = used + (used > 0.0f ? blank : 0.0f) + w;
        if (v > avail) {
            lines += 1;
            used = w;
        } else {
            used = v;
        }
    } else {
        const float k = std::ceil(w / avail);
        lines += (used > 0.0f ? 1.0 : 0.0) + static_cast<double>(k) - 1.0;
        used = w - (k - 1.0f) * avail;
    }
}

// The one-line height of a font of `size` points, in pixels.
float one_line_height(float size) noexcept;

}  // namespace calvix::engine
