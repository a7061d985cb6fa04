// ui/ribbon/menus/cells_menus.cpp — the Insert, Delete and Format
// drop-downs of the Cells group. Every entry sends {}: the commands act on
// the selection and the active sheet.
#include <array>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

// Builds each drop-down as a fixed array of entries, made afresh on every call and handed to
// menu_command_item; nothing is kept between calls. Some entries name an engine command to run,
// others open a dialog that asks for more first. Only the protection entry's text varies: this
// method reads it from the active sheet, while cells_format_menu takes it as a parameter and does
// not look at the document itself.
std::string_view protection_menu_label(const RibbonContext& ribbon) {
    // With no document open, the label falls through to the "Protect Sheet…" form at the end.
    if (auto doc = ribbon.engine.active_document()) {
        const model::Workbook& wb = (*doc)->workbook();
        // The index is tested first, and && stops there when it fails, so an index past the end
        // never reaches wb.sheet(). With three sheets, an active index of 3 gives "Protect
        // Sheet…".
        if ((*doc)->active_sheet() < wb.sheets.size() &&
            wb.sheet((*doc)->active_sheet()).protection->has_value())
            return "Unprotect Sheet…";
    }
    // Both results are string literals, so the returned view stays valid after the document handle
    // is gone.
    return "Protect Sheet…";
}

// Only "Insert Cells…" goes through a dialog; the rows, columns and sheet entries name their
// commands directly.
void insert_cells_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 4> items = {{
        dialog_item("Insert Cells…", DialogId::InsertCells),
        {"Insert Sheet Rows", engine::command_ids::kHomeInsertRows},
        {"Insert Sheet Columns", engine::command_ids::kHomeInsertColumns},
        {"Insert Sheet", engine::command_ids::kHomeInsertSheet},
    }};
    menu_command_item(ribbon, context, items);
}

void delete_cells_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 4> items = {{
        dialog_item("Delete Cells…", DialogId::DeleteCells),
        {"Delete Sheet Rows", engine::command_ids::kHomeDeleteRows},
        {"Delete Sheet Columns", engine::command_ids::kHomeDeleteColumns},
        {"Delete Sheet", engine::command_ids::kHomeDeleteSheet},
    }};
    menu_command_item(ribbon, context, items);
}

// The label changes only the text: the entry opens DialogId::ProtectSheet whichever wording is
// passed. It is a view, so its characters have to stay alive until this call returns.
void cells_format_menu(const RibbonContext& ribbon, toolkit::Context& context,
                       std::string_view protection_label) {
    // "Unhide Sheet…" runs the engine's command, which picks the sheet
    // itself; the protection entry opens the unprotect dialog, or
    // unprotects at once, on a sheet already protected.
    const std::array<MenuItem, 19> items = {{
        dialog_item("Row Height…", DialogId::RowHeight),
        {"AutoFit Row Height", engine::command_ids::kHomeAutofitRowHeight},
        dialog_item("Column Width…", DialogId::ColumnWidth),
        {"AutoFit Column Width", engine::command_ids::kHomeAutofitColumnWidth},
        dialog_item("Default Width…", DialogId::DefaultWidth),
        {"-", ""},
        {"Hide Rows", engine::command_ids::kHomeHideRows},
        {"Hide Columns", engine::command_ids::kHomeHideColumns},
        {"Unhide Rows", engine::command_ids::kHomeUnhideRows},
        {"Unhide Columns", engine::command_ids::kHomeUnhideColumns},
        {"Hide Sheet", engine::command_ids::kSheetHide},
        {"Unhide Sheet…", engine::command_ids::kSheetUnhide},
        {"-", ""},
        dialog_item("Rename Sheet", DialogId::RenameSheet),
        dialog_item("Move or Copy Sheet…", DialogId::MoveSheet),
        {"-", ""},
        dialog_item(protection_label, DialogId::ProtectSheet),
        {"Lock Cell", engine::command_ids::kHomeLockCell},
        dialog_item("Format Cells…", DialogId::FormatCells),
    }};
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
