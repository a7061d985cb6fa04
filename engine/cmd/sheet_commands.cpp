// engine/cmd/sheet_commands.cpp — the records of the sheet structure family: inserting, deleting
// and moving rows, columns, cells and sheets, and sheet tabs (18), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/sheet/tabs/tab_commands.h"

namespace calvix::engine {

namespace {

// Declares the commands that change or switch sheets, rows, columns and cells, and
// sheet_commands() exposes them as a view. Most sheet tab rows carry their handler in run, which
// ties the id to its function right in the table; the row, column and cell rows, sheet.next and
// sheet.previous leave run at its default. The three rows that only change the active sheet share
// RowFlags::RecordOnly and WhileHeld::Allowed. Initializers must keep the member order shortcut,
// id, label, menu, params, check, flags, run, held, or the table does not compile.
constexpr CommandRow kRows[] = {
    {.shortcut = "Ctrl+Shift+=",
     .id = "home.insertRows",
     .label = "Insert Sheet Rows",
     .menu = {"Home", "Cells", "Insert"}},
    {.id = "home.insertColumns",
     .label = "Insert Sheet Columns",
     .menu = {"Home", "Cells", "Insert"}},
    {.shortcut = "Cmd+-",
     .id = "home.deleteRows",
     .label = "Delete Sheet Rows",
     .menu = {"Home", "Cells", "Delete"}},
    {.id = "home.deleteColumns",
     .label = "Delete Sheet Columns",
     .menu = {"Home", "Cells", "Delete"}},
    {.id = "sheet.moveColumns", .label = "Move Columns"},
    {.id = "home.insertCells", .label = "Insert Cells…", .menu = {"Home", "Cells", "Insert"}},
    {.id = "home.insertCopiedCells",
     .label = "Insert Copied Cells",
     .menu = {"Home", "Cells", "Insert"},
     .check = RowCheck::Clipboard},
    {.id = "home.deleteCells", .label = "Delete Cells…", .menu = {"Home", "Cells", "Delete"}},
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
     .flags = RowFlags::RecordOnly,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+PageUp",
     .id = "sheet.previous",
     .label = "Previous Sheet",
     .flags = RowFlags::RecordOnly,
     .held = WhileHeld::Allowed},
};

}  // namespace

// Returns a view of the static table, not a copy: it costs nothing to call and stays valid for the
// whole run. The order of the rows is the order callers see, so moving a row changes the listing
// and not just the source.
std::span<const CommandRow> sheet_commands() {
    return kRows;
}

}  // namespace calvix::engine
