// xlsx/sheet_data_reader.h — reading the rows of a worksheet's sheetData: row
// properties, cells with their cached values, formulas of every form
// (normal, array, dynamic, shared) and pictures in cells.
//
// Rows arrive one at a time, in document order, from the streaming parse of
// the worksheet part; SheetCellsState carries what a row must know of the
// rows before it. Nothing here fails: bad content becomes a note, a dropped
// cell or a kept cached value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/cell_ref.h"
#include "formula/expr.h"
#include "model/sheet.h"
#include "xlsx/formula_shapes.h"
#include "xlsx/limits.h"
#include "xlsx/read_context.h"
#include "xlsx/xml/xml_element.h"

namespace calvix::xlsx {

struct SharedFormulaMaster {
    std::string text;                   // the master's formula text, program form
    std::optional<formula::Expr> tree;  // none when the text does not parse
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

struct SheetCellsState {
    std::vector<RangeRef> array_ranges;
    std::unordered_map<std::uint32_t, SharedFormulaMaster> shared_masters;
    FormulaShapes shapes;  // plain formulas read so far, one per shape
    std::uint64_t covered_cells = 0;
    std::uint64_t range_checks = 0;
    std::uint64_t dropped = 0;    // rows and cells off the grid or unreadable
    std::uint64_t rows_seen = 0;  // row elements handed over, dropped ones included
    std::uint32_t next_row = 0;   // the index of a row without r
};

// Reads one row element into `sheet`. Never fails.
void read_sheet_cells(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                      const XmlElement& row);

}  // namespace calvix::xlsx
