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
#include "core/value.h"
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
    // What spills show in positions that hold nothing of their own.
    std::map<CellRef, Value> spilled_cell_values;
    // The anchor of each spill range -> the range.
    std::map<CellRef, RangeRef> spill_anchor_ranges;
};

SheetDataPrep prepare_sheet_data(const model::Sheet& sheet);

// The range holding every stored cell, spilled value and table header text;
// none when there is nothing.
std::optional<RangeRef> written_extent(const model::Sheet& sheet, const SheetDataPrep& prep);

// Appends sheetData of sheet `sheet_index` of the workbook. Texts go to the
// package's shared strings, pictures in cells to its picture list; the
// package's flags record dynamic-array metadata and formulas written without
// a cached value. A plain formula that relies on array evaluation is written
// as a one-cell array formula.
void write_sheet_data(std::string& out, const model::Workbook& workbook, std::size_t sheet_index,
                      const SheetDataPrep& prep, std::uint32_t style_count, PackageParts& package);

}  // namespace calvix::xlsx
