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

// The one-line height of a font of `size` points, in pixels.
float one_line_height(float size) noexcept;

}  // namespace calvix::engine
