// engine/command_families/sheet_commands.cpp — the records of the sheet structure family:
// inserting, deleting and moving rows, columns, cells and sheets, and sheet tabs (18), in registry
// order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/sheet/line_commands.h"
#include "engine/command_families/sheet/tabs/tab_commands.h"

namespace calvix::engine {

namespace {

// Binds each command id to its handler and to the text that presents it; the handlers are declared
// in line_commands.h and tab_commands.h. Position matters, since the array order is the registry
// order. Designated initializers must follow the member order of CommandRow, so a shortcut
// precedes the id and `held` comes after `run`; swapping them does not compile. A field left out
// takes its default, as `menu` does for sheet.moveColumns. The three rows that only switch the
// active sheet (activate, next, previous) are alone in setting RecordOnly and WhileHeld::Allowed,
// and home.insertCopiedCells is alone in asking for the clipboard check.
constexpr CommandRow kSheetCommandRows[] = {
    {.shortcut = "Ctrl+Shift+=",
     .id = "home.insertRows",
     .label = "Insert Sheet Rows",
     .menu = {"Home", "Cells", "Insert"},
     .params = "{rows?: \"3:5\", count?}",
     .run = insert_rows_command},
    {.id = "home.insertColumns",
     .label = "Insert Sheet Columns",
     .menu = {"Home", "Cells", "Insert"},
     .params = "{cols?: \"B:C\"}",
     .run = insert_columns_command},
    {.shortcut = "Cmd+-",
     .id = "home.deleteRows",
     .label = "Delete Sheet Rows",
     .menu = {"Home", "Cells", "Delete"},
     .params = "{rows?}",
     .run = delete_rows_command},
    {.id = "home.deleteColumns",
     .label = "Delete Sheet Columns",
     .menu = {"Home", "Cells", "Delete"},
     .params = "{cols?}",
     .run = delete_columns_command},
    {.id = "sheet.moveColumns",
     .label = "Move Columns",
     .params = "{cols?: \"B:C\", before: zero-based column index}",
     .run = move_columns_command},
    {.id = "home.insertCells",
     .label = "Insert Cells…",
     .menu = {"Home", "Cells", "Insert"},
     .params = "{range?, shift: right|down|row|column}",
     .run = insert_cells_command},
    {.id = "home.insertCopiedCells",
     .label = "Insert Copied Cells",
     .menu = {"Home", "Cells", "Insert"},
     .params = "{at?: \"B3\", shift?: down|right}: inserts the copied cells at `at` (the active "
               "cell) and pastes them there. Whole copied rows or columns insert whole rows or "
               "columns; other blocks shift the cells at `at` down (default) or right. A cut of "
               "whole rows or columns moves them (Insert Cut Cells)",
     .check = RowCheck::Clipboard,
     .run = insert_copied_cells_command},
    {.id = "home.deleteCells",
     .label = "Delete Cells…",
     .menu = {"Home", "Cells", "Delete"},
     .params = "{range?, shift: left|up|row|column}",
     .run = delete_cells_command},
    {.shortcut = "Shift+F11",
     .id = "home.insertSheet",
     .label = "Insert Sheet",
     .menu = {"Home", "Cells", "Insert"},
     .params = "{name?, before?: index}",
     .run = insert_sheet_command},
    {.id = "home.deleteSheet",
     .label = "Delete Sheet",
     .menu = {"Home", "Cells", "Delete"},
     .params = "{sheet?}",
     .run = delete_sheet_command},
    {.id = "sheet.rename",
     .label = "Rename Sheet",
     .menu = {"Home", "Cells", "Format"},
     .params = "{sheet?, name}",
     .run = rename_sheet_command},
    {.id = "sheet.move",
     .label = "Move or Copy Sheet…",
     .menu = {"Home", "Cells", "Format"},
     .params = "{sheet?, to: index, copy?: bool}",
     .run = move_sheet_command},
    {.id = "sheet.tabColor",
     .label = "Tab Color",
     .menu = {"Home", "Cells", "Format"},
     .params = "{sheet?, color: \"#FF0000\"|\"none\"}",
     .run = tab_color_command},
    {.id = "sheet.hide",
     .label = "Hide Sheet",
     .menu = {"Home", "Cells", "Format", "Hide & Unhide"},
     .params = "{sheet?}",
     .run = hide_sheet_command},
    {.id = "sheet.unhide",
     .label = "Unhide Sheet…",
     .menu = {"Home", "Cells", "Format", "Hide & Unhide"},
     .params = "{sheet}",
     .run = unhide_sheet_command},
    {.id = "sheet.activate",
     .label = "Activate Sheet",
     .params = "{sheet: index | name}",
     .flags = RowFlags::RecordOnly,
     .run = activate_sheet_command,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+PageDown",
     .id = "sheet.next",
     .label = "Next Sheet",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = next_sheet_command,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+PageUp",
     .id = "sheet.previous",
     .label = "Previous Sheet",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = previous_sheet_command,
     .held = WhileHeld::Allowed},
};

}  // namespace

// Hands out a read-only view of the table, which has internal linkage and so is reachable from
// other source files only through this call. The rows are constant-initialized, so the call is
// valid even while another file's static objects are being constructed, and the view stays valid
// for the whole run of the program.
std::span<const CommandRow> sheet_commands() {
    // The span takes its length from the array type, 18 rows here, so a row added to the table is
    // included with no count to update in code. Nothing is copied: repeated calls view the same
    // rows, and a pointer to one of them does not dangle.
    return kSheetCommandRows;
}

}  // namespace calvix::engine
