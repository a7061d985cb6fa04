// ui/grid_cell/grid_cell_text.h — the text a cell shows on the grid: the
// formula when the sheet shows formulas, nothing for a hidden zero, a
// General number fitted to the column, or the value through its number
// format with the section's colour and repeat-fill character.
//
// Formats come from the process-wide cache of compiled formats; nothing here
// compiles a code per call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/value.h"
#include "model/sheet.h"
#include "model/styles/style.h"
#include "numfmt/format_color.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui::grid {

struct CellText {
    static constexpr char32_t kNoFill = 0xFFFFFFFF;

    std::string text;  // possibly empty
    bool has_color = false;
    ScreenColor color = 0;  // meaningful when has_color
    // A rendered number: the painter right-aligns it under General alignment.
    bool numeric = false;
    // The character the format repeats to fill the cell, or kNoFill.
    char32_t fill_char = kNoFill;
    std::size_t fill_pos = 0;  // byte offset into text

    bool has_fill() const noexcept { return fill_char != kNoFill; }
};

// The screen colour a number-format section asks for; none for no colour.
// Indexed colours 1 to 56 come from the standard indexed table (entry
// index + 7); other indices give black.
std::optional<ScreenColor> section_color(numfmt::FormatColor color) noexcept;

// The text cell (row, col) shows for `value` (the value shown there, spilled
// values included) under `style` (its effective style), in a cell
// `available_width` points wide whose "0" is `digit_width` points wide.
CellText grid_cell_text(const model::Workbook& workbook, const model::Sheet& sheet,
                        std::uint32_t row, std::uint32_t col, const Value& value,
                        const model::Style& style, float available_width, float digit_width);

}  // namespace calvix::ui::grid
