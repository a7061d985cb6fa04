// formats/xlsb/xlsb_import.h — an XLSB file opened as data: cell values (the
// saved results of formulas) and merged ranges of its worksheets.
#pragma once

#include <string_view>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsb/xlsb_parts.h"
#include "model/workbook.h"

namespace calvix::xlsx {

inline constexpr std::string_view kXlsbDataOnlyNote =
    "XLSB data-only import: formulas become their saved results and will not recalculate. "
    "Formatting, charts, images, macros and other features are not imported; dates, currency "
    "and percentages may display as numbers. Save a new .xlsx file; XLSB saving is not "
    "supported.";
inline constexpr std::string_view kXlsbModuleSheetsNote = "XLSB module sheets were skipped.";
inline constexpr std::string_view kXlsbOtherSheetsNote = "XLSB non-worksheet sheets were skipped.";

struct XlsbImport {
    model::Workbook workbook;
    // The data-only note first.
    ImportNotes notes;
};

// `budget` carries the limits (tests lower them); its totals start at zero.
[[nodiscard]] calvix::Expected<XlsbImport, XlsxError> import_xlsb_workbook(
    std::string_view bytes, XlsbImportBudget budget = {});

}  // namespace calvix::xlsx
