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

#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Re-measures row `row` of sheet `sheet` in the workbook under edit and sets
// or clears its stored height. A sheet index past the end does nothing.
void update_row_auto_height(model::Workbook& workbook, std::size_t sheet, std::uint32_t row);

// The one-line height of a font of `size` points, in pixels.
float one_line_height(float size) noexcept;

}  // namespace calvix::engine
