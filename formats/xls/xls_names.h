// formats/xls/xls_names.h — the NAME records of an .xls workbook turned into
// defined names, print areas and print titles once the sheets are read.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "formats/xls/xls_globals.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// Per BOUNDSHEET entry: the index of its sheet in the workbook, or none for
// a skipped sheet.
using XlsSheetMap = std::vector<std::optional<std::size_t>>;

void import_xls_names(const std::vector<XlsNameRecord>& records, const XlsLinkTables& links,
                      const XlsSheetMap& sheet_map, model::Workbook& workbook, ImportNotes& notes);

}  // namespace calvix::xlsx
