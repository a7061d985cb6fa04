// formats/xlsx/write/sheet_rules_xml.h — the worksheet elements between `sheetData`
// and the drawing, in the part's element order:
//
//   write_sheet_rules:   sheetProtection, protectedRanges, autoFilter,
//                        mergeCells, conditionalFormatting, dataValidations,
//                        hyperlinks, printOptions
//   (the caller re-adds the parts kept from the opened file here)
//   write_sheet_page_layout: pageMargins, pageSetup, headerFooter, rowBreaks,
//                        colBreaks
//
// Each element is left out when the sheet has nothing for it (pageMargins and
// pageSetup are always written). Hyperlinks to places outside the workbook
// become external relationships of the worksheet, added to `rels` in cell
// order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xlsx/write/formula_names.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// What the rules need beside the sheet: the written conditional-format
// priorities (written_cf_priorities of the sheet's formats, also used by
// the data-bar extension), the save's package (its DxfList), the
// worksheet's relationship list and the defined names the sheet's formulas
// see.
struct SheetRulesTarget {
    const std::vector<std::uint32_t>& cf_priorities;
    PackageParts& package;
    RelationshipList& rels;
    FormulaNames names;
};

// Appends the elements from sheetProtection to printOptions.
void write_sheet_rules(std::string& out, const model::Sheet& sheet, SheetRulesTarget target);

// Appends the elements from pageMargins to colBreaks; `kept_page_setup_rid`
// is the id of the printer settings kept from the opened file, when any.
void write_sheet_page_layout(std::string& out, const model::Sheet& sheet,
                             std::optional<std::string_view> kept_page_setup_rid = std::nullopt);

// The sheet's own filter range as its autoFilter element states it: none
// without a filter, or when the filter lies over a table's cells (the table
// writes it, or nothing does).
std::optional<RangeRef> written_sheet_filter_range(const model::Sheet& sheet);

// The pieces, for the tests and for callers that need one alone.
void write_sheet_auto_filter(std::string& out, const model::Sheet& sheet, DxfList& dxfs);
void write_merge_cells(std::string& out, const model::Sheet& sheet);
void write_hyperlinks(std::string& out, const model::Sheet& sheet, RelationshipList& rels);

// Whether the target leads outside the workbook: a scheme ("://"),
// "mailto:" or "file:" in any case, or a network path (two backslashes).
bool hyperlink_is_external(std::string_view target);

}  // namespace calvix::xlsx
