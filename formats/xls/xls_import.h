// formats/xls/xls_import.h — import_xls_workbook: a legacy .xls (BIFF8) workbook
// opened as a new Workbook with its values, formulas, number formats, merges,
// sizes, outlines, names, print areas and titles, and the notes that name
// what was dropped.
#pragma once

#include <string_view>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/xlsx_error.h"
#include "model/workbook.h"

namespace calvix::xlsx {

inline constexpr std::string_view kXlsSummaryNote =
    "Imported from a legacy .xls (BIFF8) workbook: values, formulas, number formats, merged "
    "cells, column widths, row heights and defined names were read. Fonts, fills, borders, "
    "charts, pictures, comments and other features are not imported yet. Save as .xlsx; saving "
    ".xls is not supported.";

struct XlsImport {
    model::Workbook workbook;
    // The summary note first, then the others in the order they were added.
    ImportNotes notes;
    // Macros of the file were skipped: macro sheets, VBA module sheets or
    // macro names, none of which the workbook keeps.
    bool macros_dropped = false;
};

// Limits a test may lower; the defaults are the import's own.
struct XlsImportLimits {
    std::uint64_t records = kMaxXlsRecords;
    std::uint64_t formula_text_bytes = kMaxXlsFormulaTextBytes;
    std::uint64_t shared_instances = kMaxXlsSharedInstances;
};

[[nodiscard]] calvix::Expected<XlsImport, XlsxError> import_xls_workbook(std::string_view bytes);
[[nodiscard]] calvix::Expected<XlsImport, XlsxError> import_xls_workbook(
    std::string_view bytes, const XlsImportLimits& limits);

}  // namespace calvix::xlsx
