// formats/xlsx/legacy_formats.h — cell styles for the number formats of legacy
// files, and the text a chart category shows for a cell.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "model/sheet.h"
#include "model/styles/style_table.h"

namespace calvix::xlsx {

// For each number-format id: style 0 for a General format, else the style
// (Calibri 11 with that format) interned in `styles`. The format is the
// file's custom one for the id, else the built-in one, else General.
std::vector<std::uint32_t> legacy_format_styles(std::span<const std::uint32_t> format_ids,
                                                const std::map<std::uint32_t, std::string>& custom,
                                                model::StyleTable& styles);

// The text shown at the origin moved by the offsets; empty off the grid, for
// an empty cell, or when an offset overflows.
std::string chart_cell_text(CellRef origin, std::int64_t row_offset, std::int64_t col_offset,
                            const model::Sheet& sheet);

}  // namespace calvix::xlsx
