// formats/xlsx/sheet_row_stream.h — stream_sheet_rows: a worksheet part's rows read
// into its sheet as the part inflates, and the rest of the part as a tree.
//
// A large part is parsed on a thread of its own: there the part inflates,
// its XML is parsed and its rows are scanned (sheet_row_scanner.h), a piece
// of the part's rows on several threads side by side, or made elements, and
// they come over in batches, in document order, to be read into the sheet
// on the calling thread. On the way, threads of their own
// make the batches' plain formulas (plain_formula, which reads nothing but
// the cell). Everything that reads the context, the sheet or the cells
// state stays on the calling thread, in the same order as when the part is
// read in turn, so the sheet, the notes and the errors are the same either
// way; only the package is used by the parsing thread, and the caller
// touches it not until the call returns.
#pragma once

#include <string_view>

#include "core/expected.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/sheet_data_reader.h"
#include "model/sheet.h"

namespace calvix::xlsx {

struct SheetRowsEnd {
    // The part's read: false when there is no such part, or its error.
    calvix::Expected<bool, XlsxError> read = false;
    // The part's element tree with its rows streamed out, or the error that
    // ended its parse.
    calvix::Expected<XmlElement, XlsxError> root = XmlElement{};
};

// Reads the rows of the worksheet part `part_name` into `sheet` through
// `state` (finish_sheet_cells still to be called). A part declared to
// inflate to at least the package's `parse_ahead_bytes` is parsed on a
// thread of its own when the process may run more than one thread at once
// and the thread can be started.
[[nodiscard]] SheetRowsEnd stream_sheet_rows(XlsxReadContext& ctx, std::string_view part_name,
                                             model::Sheet& sheet, SheetCellsState& state);

}  // namespace calvix::xlsx
