// formats/xlsx/write/sheet_data_xml.h — the cell data of a worksheet part: what the
// writer prepares before the first element (header texts of written tables,
// the values spills show in empty cells, the spill range of each spilling
// formula) and the sheetData element itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "formats/shared/limits.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/table_part_xml.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

struct SheetDataPrep {
    std::vector<WritableTable> tables;
    // Column names on the header row of each written table with one.
    std::map<CellRef, std::string> table_header_texts;
    // The positions that hold nothing of their own and show what a spill
    // puts there (SpilledCells): how many cells of the spill ranges the
    // save visits for them, how many it writes, and the rectangle round
    // those. The cells are walked again as sheetData is written.
    std::uint64_t spill_cells_visited = 0;
    std::uint64_t spilled_cells = 0;
    std::optional<RangeRef> spilled_extent;
    // The first cell of a spill range the save's budget left out, none when
    // every spilled value is written.
    std::optional<CellRef> first_unsaved_spill;
    // The last row with a cell the budget left out, with first_unsaved_spill.
    std::uint32_t last_unsaved_spill_row = 0;
    // The anchor of each spill range -> the range.
    std::map<CellRef, RangeRef> spill_anchor_ranges;
};

// The spilled values take at most `spill_budget` visits of spill cells
// (kMaxSpillCellsSaved a save); `spill_cells_visited` says how many they
// took.
SheetDataPrep prepare_sheet_data(const model::Sheet& sheet, std::uint64_t spill_budget);

// The range holding every stored cell, spilled value and table header text;
// none when there is nothing.
std::optional<RangeRef> written_extent(const model::Sheet& sheet, const SheetDataPrep& prep);

// Appends sheetData of sheet `sheet_index` of the workbook. Texts go to the
// package's shared strings, pictures in cells to its picture list; the
// package's flags record dynamic-array metadata and formulas written without
// a cached value. A plain formula that relies on array evaluation is written
// as a one-cell array formula. Gives the save's sentence on the sheet's own
// values written inside the refs of legacy array formulas that do not fill
// them (ValuesInArrayRefs), which opening the file leaves out; none when
// there are none.
std::optional<std::string> write_sheet_data(std::string& out, const model::Workbook& workbook,
                                            std::size_t sheet_index, const SheetDataPrep& prep,
                                            std::uint32_t style_count, PackageParts& package);

}  // namespace calvix::xlsx
