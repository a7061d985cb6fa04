// formats/xlsx/sheet_row_scanner.h — scan_sheet_row: a worksheet row read straight
// from the part's bytes, without building its element tree.
//
// The rows that writers make (cells with r, s and t, a cached value, a
// formula of any form) are read here as fields and handed to the same
// rules as a row element (sheet_data_reader.h). Anything else is declined
// and goes to the element tree: prefixed names, comments, CDATA, inline
// strings, other children, attribute values that normalisation would
// change, carriage returns in values, malformed tags, bytes that are not
// UTF-8, and rows too deep for the parse's depth or too large for the
// scanner. A declined row leaves the sheet and the state untouched.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/cell_spans.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/sheet_data_reader.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// Buffers kept from row to row, so that a row costs no allocation once the
// first rows have sized them.
struct SheetRowScratch {
    // The row's cells, their spans counted from the row's first byte.
    std::vector<CellSpans> cells;
    // The v (false) or f (true) texts of cells that hold a reference.
    std::vector<std::pair<std::size_t, bool>> decode;
    // Those texts with their references expanded, their spans counted as if
    // they followed the row's bytes.
    std::string texts;
    // The cells as fields, and the row's bytes and texts joined, for the
    // reading of a row as it is scanned (scan_sheet_row).
    std::vector<SheetCellFields> fields;
    std::string joined;
};

// Reads the row element at the start of `bytes` into `sheet` (an XmlStreamParser
// scanner over a worksheet's rows).
RawScan scan_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                       SheetRowScratch& scratch, std::string_view bytes,
                       const RawElementBounds& bounds);

// The same in two steps. The scan only: on Taken, `row` holds the row's
// fields as views of `bytes`, and the scratch's cells theirs as spans of the
// row's bytes followed by the scratch's texts; nothing is read into a sheet,
// so the scan needs neither sheet nor context and may run apart from the
// reading.
RawScan scan_sheet_row_fields(SheetRowScratch& scratch, std::string_view bytes,
                              const RawElementBounds& bounds, SheetRowFields& row);
// The reading of a scanned row: its properties, then its cells in order.
void read_scanned_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                      const SheetRowFields& row, std::span<const SheetCellFields> cells);

}  // namespace calvix::xlsx
