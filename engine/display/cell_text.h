// engine/display/cell_text.h — the texts of a cell: as the grid shows it, as
// it draws it (formulas included when the sheet shows formulas), as the cell
// editor starts from it, and any value formatted with a number-format code.
//
// Everything here reads one workbook version and changes nothing. Number
// formats come from the calling thread's cache (numfmt/format_cache.h), so
// formatting thousands of cells per frame compiles each distinct code once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/value.h"
#include "model/sheet.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The text of a rendering with exactly one space where the format repeats a
// fill character (at a character boundary).
std::string text_with_fill_space(numfmt::RenderedText rendered);

// `value` rendered with `code` in the workbook's date system. Where the format
// repeats a fill character, exactly one space stands in its place; the
// section colour is dropped.
std::string format_value_text(const model::Workbook& workbook, const Value& value,
                              std::string_view code);
// The same with a format compiled beforehand (writers that format many cells
// keep one per style).
std::string format_value_with(const numfmt::NumberFormat& format, bool date1904,
                              const Value& value);

// The cell as shown: its value (stored, else spilled, else Empty) formatted
// with its effective style's number format.
std::string cell_display_text(const model::Workbook& workbook, const model::Sheet& sheet,
                              std::uint32_t row, std::uint32_t col);

// The cell as the grid draws it: "=" and the formula text when the sheet
// shows formulas, the cell has one and it is not hidden; else the display
// text.
std::string cell_view_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col);

// True when the sheet is protected and the style judging the cell (its own
// for a formula cell, the spill anchor's inside a spill range) hides
// formulas.
bool formula_hidden(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t row,
                    std::uint32_t col);

// The text the in-cell editor and the formula bar start from: a text that
// would read back as something else gets a leading apostrophe, and a date or
// time keeps a form that reads back as the same number.
std::string cell_edit_text(const model::Workbook& workbook, const model::Sheet& sheet,
                           std::uint32_t row, std::uint32_t col);

}  // namespace calvix::engine
