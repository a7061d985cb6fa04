// engine/helpers/sheet_walks.h — walks over a sheet's cells and ranges that the
// command families, the painters and the file code share.
//
// Each reads what it is given and returns a new list or verdict; none changes
// anything. Walks over stored cells go in row-major order (the cell store's
// own order) and visit only the bands a range touches. Bounds of a RangeRef
// are inclusive; formulas are shared by handle, never copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"
#include "engine/sheet_range.h"
#include "model/cells/formula.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/sheet_values.h"
#include "model/styles/style_table.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// A cell of a workbook: the sheet's index and the cell.
struct SheetCell {
    std::size_t sheet = 0;
    CellRef cell;
};

// Every stored cell of the sheet that has a formula, row-major.
std::vector<std::pair<CellRef, model::FormulaPtr>> formula_cells(const model::Sheet& sheet);

// Every cell the store holds inside `range` (style-only cells too), row-major.
std::vector<CellRef> stored_cells_in_range(const model::Sheet& sheet, const RangeRef& range);

// One value per position of the rectangle, row by row: the model's walk.
using model::range_values;

// The ranges of `ranges` sharing at least one cell with `r`, in list order.
std::vector<RangeRef> ranges_intersecting(std::span<const RangeRef> ranges, const RangeRef& r);

// The merged ranges of more than one cell whose rows include `row`, in list
// order.
std::vector<RangeRef> merges_on_row(std::span<const RangeRef> merges, std::uint32_t row);

// True when cells of this style make their row's height depend on them: a
// font above 11 points (a size that is not a number counts as above) or
// wrapped text.
bool style_needs_measuring(const model::Style& style) noexcept;

// True when a stored cell of the row has a style that needs measuring.
bool row_needs_measuring(const model::Sheet& sheet, std::uint32_t row,
                         const model::StyleTable& styles);

// The value at each position, in order; a sheet index past the last sheet
// gives Empty.
std::vector<Value> values_at_cells(const model::Workbook& workbook,
                                   std::span<const SheetCell> cells);

// For each sheet in order and each of its tables with a header row: the
// one-row range of the header, columns from the smaller to the larger bound.
std::vector<SheetRange> table_header_rows(const model::Workbook& workbook);

// The sheet names in sheet order.
std::vector<std::string> sheet_names(const model::Workbook& workbook);
// The table's column names in column order.
std::vector<std::string> column_names(const model::Table& table);

}  // namespace calvix::engine
