// formats/xlsx/write/worksheet_writer.cpp — the worksheet part in its element order:
// the head, sheetData, the rules from sheetProtection to printOptions, the
// page layout, the table parts and the extension list.
#include "formats/xlsx/write/worksheet_writer.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/comments_writer.h"
#include "formats/xlsx/write/conditional_format_xml.h"
#include "formats/xlsx/write/formula_names.h"
#include "formats/xlsx/write/kept_sheet_content.h"
#include "formats/xlsx/write/sheet_data_xml.h"
#include "formats/xlsx/write/sheet_drawing_writer.h"
#include "formats/xlsx/write/sheet_head_xml.h"
#include "formats/xlsx/write/sheet_rules_xml.h"
#include "formats/xlsx/write/sparkline_xml.h"
#include "formats/xlsx/write/table_part_xml.h"
#include "model/objects/sparkline.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// What a save's budget for spilled values left out: the walk goes row by row,
// so the rest of the first row it did not reach, and every row after it that
// a spill range reaches.
std::string unsaved_spills_text(CellRef first, std::uint32_t last_row) {
    std::string text = "the values spilled arrays show from column " + column_letters(first.col) +
                       " on in row " + std::to_string(first.row + 1);
    if (last_row > first.row) {
        text += last_row == first.row + 1 ? " and in row " + std::to_string(last_row + 1)
                                          : " and in rows " + std::to_string(first.row + 2) +
                                                " to " + std::to_string(last_row + 1);
    }
    return text + " were not saved";
}

}  // namespace

WorksheetOutput write_worksheet_part(const model::Workbook& workbook, std::size_t sheet_index,
                                     bool tab_selected, PackageParts& package) {
    WorksheetOutput result;
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return result;
    const std::size_t styles = std::max<std::size_t>(workbook.styles->styles.size(), 1);
    const auto style_count = static_cast<std::uint32_t>(
        std::min<std::size_t>(styles, std::numeric_limits<std::uint32_t>::max()));

    // Kept parts and relationships come first, so they keep the lowest ids.
    const SheetKeptState kept = sheet_kept_state(*sheet, result.relationships, package);
    const SheetDataPrep prep = prepare_sheet_data(*sheet, package.spill_cells_left);
    package.spill_cells_left -= prep.spill_cells_visited;
    if (prep.first_unsaved_spill) {
        // A reader that recalculates shows them again.
        package.full_calc_on_load_flag = true;
        result.left_out.push_back(
            "sheet \"" + sheet->name +
            "\": " + unsaved_spills_text(*prep.first_unsaved_spill, prep.last_unsaved_spill_row) +
            " (a save writes " + std::to_string(kMaxSpillCellsSaved) +
            " of them at most); the file asks to be recalculated when it is opened");
    }
    std::string& out = result.bytes;
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    write_sheet_pr(out, *sheet);
    write_dimension(out, written_extent(*sheet, prep));
    write_sheet_views(out, *sheet, tab_selected);
    write_sheet_format_pr(out, *sheet);
    write_cols(out, *sheet, style_count);
    if (std::optional<std::string> note =
            write_sheet_data(out, workbook, sheet_index, prep, style_count, package))
        result.left_out.push_back(std::move(*note));
    const std::vector<std::uint32_t> priorities = written_cf_priorities(*sheet->cond_formats);
    const FormulaNames names{&workbook, sheet_index};
    write_sheet_rules(out, *sheet,
                      SheetRulesTarget{priorities, package, result.relationships, names});
    write_sheet_page_layout(out, *sheet, kept_page_setup_rel_id(kept));
    if (const auto drawing =
            write_sheet_drawing(workbook, sheet_index, result.relationships, package)) {
        out += *drawing;
    }
    if (const auto notes =
            write_sheet_comments(*sheet, sheet_index, kept, result.relationships, package)) {
        out += *notes;
    } else if (const auto drawing = write_kept_vml_drawing(kept, result.relationships, package)) {
        out += "<legacyDrawing r:id=\"";
        out += escape_xml_attr(*drawing);
        out += "\"/>";
    }
    out += kept_sheet_elements_xml(kept);
    write_table_parts(out, prep.tables, package, result.relationships, names);
    // Solid data bars keep their look through an extension entry, and
    // sparklines live in one of their own.
    const bool solid_bars = has_solid_data_bars(*sheet);
    if (solid_bars || !sheet->sparklines->empty()) {
        out += "<extLst>";
        if (solid_bars) write_data_bar_extension(out, *sheet, priorities, names);
        write_sparkline_extension(out, *sheet);
        out += "</extLst>";
    }
    out += "</worksheet>";
    return result;
}

}  // namespace calvix::xlsx
