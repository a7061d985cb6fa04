// engine/cmd/edit_commands.cpp — the records of the editing family: cell entry, selection, Go To,
// undo and redo, clipboard, clear, fill, find and replace, format painter (35), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/edit/cell_commands.h"
#include "engine/cmd/edit/clear_commands.h"
#include "engine/cmd/edit/clipboard_commands.h"
#include "engine/cmd/edit/fill_commands.h"
#include "engine/cmd/edit/find_replace.h"
#include "engine/cmd/edit/format_painter.h"
#include "engine/cmd/edit/go_to.h"
#include "engine/cmd/edit/selection_commands.h"
#include "engine/cmd/edit/undo_redo.h"

namespace calvix::engine {

namespace {

// Holds the records of the editing commands in one constant table. Each record ties an id to its
// label, parameter text and the function that runs it, with a shortcut and menu path where it has
// them. A field left out takes CommandRow's default, so adding .check, .flags or .held changes
// behaviour. The designated initialisers must keep the declared order: shortcut, id, label, menu,
// params, check, flags, run, held. The .params text is plain prose that the compiler cannot
// compare with the handler, so a change to a handler's parameters has to be repeated here by hand.
constexpr CommandRow kRows[] = {
    {.id = "cell.set",
     .label = "Enter Cell",
     .params = "{cell?: \"B2\", input: \"text, number or =formula\", sheet?, array?: bool}",
     .run = edit::cell_set},
    {.id = "range.setValues",
     .label = "Set Values",
     .params =
         "{range?: \"A1\", values: [[...]] (rows of numbers/strings/bools/null; strings starting "
         "with "
         "= are formulas), parse?: bool (default true: a string goes through typed input, so "
         "\"05.04.2026\" becomes a date and \"2.500\" a number, by en-US rules; false stores every "
         "other string as the text it is, so a dd.mm.yyyy date or a thousands separator survives)}",
     .run = edit::range_set_values},
    {.shortcut = "Ctrl+Enter",
     .id = "range.fill",
     .label = "Fill Range With Input",
     .params =
         "{range?, input}: enters the same input in every selected cell (relative formulas adjust)",
     .run = edit::range_fill},
    {.id = "selection.set",
     .label = "Select",
     .params = "{range: \"A1:B2,D4\" | cell, active?: \"A1\", sheet?}",
     .flags = RowFlags::RecordOnly,
     .run = edit::selection_set,
     .held = WhileHeld::Allowed},
    {.id = "selection.move",
     .label = "Move Selection",
     .params = "{dr, dc, extend?: bool, jump?: bool (Ctrl+arrow), page?: bool}",
     .flags = RowFlags::RecordOnly,
     .run = edit::selection_move,
     .held = WhileHeld::Allowed},
    {.id = "selection.next",
     .label = "Next Cell in Selection",
     .params = "{forward?: true, byRow?: false} (Enter/Tab inside a selection)",
     .flags = RowFlags::RecordOnly,
     .run = edit::selection_next,
     .held = WhileHeld::Allowed},
    {.shortcut = "Cmd+A",
     .id = "edit.selectAll",
     .label = "Select All",
     .menu = {"Edit"},
     .params = "{} (current region first, then the whole sheet)",
     .flags = RowFlags::RecordOnly,
     .run = edit::select_all,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+Shift+8",
     .id = "selection.currentRegion",
     .label = "Select Current Region",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = edit::select_current_region,
     .held = WhileHeld::Allowed},
    {.shortcut = "Shift+Space",
     .id = "selection.row",
     .label = "Select Entire Row",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = edit::select_row,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+Space",
     .id = "selection.column",
     .label = "Select Entire Column",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = edit::select_column,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+G",
     .id = "edit.goTo",
     .label = "Go To…",
     .menu = {"Home", "Editing", "Find & Select"},
     .params =
         "{reference: \"B5\" | \"Sheet2!A1:C3\" | name | \"Sheet2!Name\" | \"B14:C22,F19:G30\" | "
         "\"Price, Type\", record?: bool} (record: keep a reference without names among the recent "
         "ones) or {list: true} → {names, recent}",
     .flags = RowFlags::RecordOnly,
     .run = edit::go_to,
     .held = WhileHeld::Allowed},
    {.id = "edit.goToSpecial",
     .label = "Go To Special…",
     .menu = {"Home", "Editing", "Find & Select"},
     .params =
         "{kind: "
         "blanks|constants|formulas|comments|lastCell|currentRegion|visible|conditionalFormats|"
         "dataValidation|errors|numbers|text}",
     .flags = RowFlags::RecordOnly,
     .run = edit::go_to_special,
     .held = WhileHeld::Allowed},
    {.shortcut = "Cmd+Z",
     .id = "edit.undo",
     .label = "Undo",
     .menu = {"Edit"},
     .params = "{steps?: 1}",
     .check = RowCheck::CanUndo,
     .flags = RowFlags::RecordOnly,
     .run = edit::undo},
    {.shortcut = "Cmd+Y",
     .id = "edit.redo",
     .label = "Redo",
     .menu = {"Edit"},
     .params = "{steps?: 1}",
     .check = RowCheck::CanRedo,
     .flags = RowFlags::RecordOnly,
     .run = edit::redo},
    {.shortcut = "Cmd+C",
     .id = "edit.copy",
     .label = "Copy",
     .menu = {"Home", "Clipboard"},
     .params = "{range?, html?: bool} → {range, text, html?} (html: a styled HTML table, only when "
               "requested "
               "and small enough)",
     .flags = RowFlags::RecordOnly,
     .run = run_copy,
     .held = WhileHeld::Allowed},
    {.shortcut = "Cmd+X",
     .id = "edit.cut",
     .label = "Cut",
     .menu = {"Home", "Clipboard"},
     .params = "{range?, html?: bool} → {range, text, html?} (html: a styled HTML table, only when "
               "requested "
               "and small enough)",
     .flags = RowFlags::RecordOnly,
     .run = run_cut},
    {.shortcut = "Cmd+V",
     .id = "edit.paste",
     .label = "Paste",
     .menu = {"Home", "Clipboard"},
     .params =
         "{at?: \"C3\", text?: \"tab-separated text from the system clipboard\", html?: \"the "
         "clipboard's HTML flavour; cells the source recorded as numbers (x:num, sdval) stay "
         "numbers\"}",
     .run = run_paste},
    {.shortcut = "Ctrl+Cmd+V",
     .id = "edit.pasteSpecial",
     .label = "Paste Special…",
     .menu = {"Home", "Clipboard"},
     .params = "{what: "
               "all|formulas|values|formats|comments|validation|allExceptBorders|columnWidths|"
               "formulasAndNumberFormats|valuesAndNumberFormats, operation?: "
               "none|add|subtract|multiply|divide, skipBlanks?, transpose?, link?}",
     .check = RowCheck::Clipboard,
     .run = run_paste_special},
    {.shortcut = "Escape",
     .id = "edit.clearClipboard",
     .label = "Cancel Copy",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = run_clear_clipboard},
    {.id = "edit.clearAll",
     .label = "Clear All",
     .menu = {"Home", "Editing", "Clear"},
     .params = "{range?}",
     .run = edit::clear_all},
    {.id = "edit.clearFormats",
     .label = "Clear Formats",
     .menu = {"Home", "Editing", "Clear"},
     .params = "{range?}",
     .run = edit::clear_formats},
    {.shortcut = "Delete",
     .id = "edit.clearContents",
     .label = "Clear Contents",
     .menu = {"Home", "Editing", "Clear"},
     .params = "{range?}",
     .run = edit::clear_contents},
    {.id = "edit.clearComments",
     .label = "Clear Comments and Notes",
     .menu = {"Home", "Editing", "Clear"},
     .params = "{range?}",
     .run = edit::clear_comments},
    {.id = "edit.clearHyperlinks",
     .label = "Clear Hyperlinks",
     .menu = {"Home", "Editing", "Clear"},
     .params = "{range?}",
     .run = edit::clear_hyperlinks},
    {.shortcut = "Cmd+D",
     .id = "edit.fillDown",
     .label = "Fill Down",
     .menu = {"Home", "Editing", "Fill"},
     .params = "{range?}",
     .run = run_fill_down},
    {.shortcut = "Cmd+R",
     .id = "edit.fillRight",
     .label = "Fill Right",
     .menu = {"Home", "Editing", "Fill"},
     .params = "{range?}",
     .run = run_fill_right},
    {.id = "edit.fillUp",
     .label = "Fill Up",
     .menu = {"Home", "Editing", "Fill"},
     .params = "{range?}",
     .run = run_fill_up},
    {.id = "edit.fillLeft",
     .label = "Fill Left",
     .menu = {"Home", "Editing", "Fill"},
     .params = "{range?}",
     .run = run_fill_left},
    {.id = "edit.autoFill",
     .label = "AutoFill",
     .params =
         "{source: \"A1:A2\", target: \"A1:A10\", mode?: "
         "series|alternate|copy|formats|values|extend|days|weekdays|months|years}: the fill-handle "
         "drag (alternate = Ctrl+drag: a lone number counts up, any other series copies; values = "
         "Fill "
         "Without Formatting: the series, targets keep their formats; extend = Fill Series: the "
         "series, and a lone number counts up; days, weekdays, months, years = Fill Days, Fill "
         "Weekdays, Fill Months, Fill Years: dates step by one unit, or by the difference between "
         "the "
         "first two dates in that unit, and weekdays skip Saturday and Sunday)",
     .run = run_auto_fill},
    {.id = "edit.fillSeries",
     .label = "Series…",
     .menu = {"Home", "Editing", "Fill"},
     .params =
         "{range?, direction?: columns|rows, type?: linear|growth|date|autofill, step?: 1, stop?, "
         "dateUnit?: day|weekday|month|year}",
     .run = run_fill_series},
    {.shortcut = "Ctrl+E",
     .id = "edit.flashFill",
     .label = "Flash Fill",
     .menu = {"Home", "Editing", "Fill"},
     .params = "{range?}",
     .run = run_flash_fill},
    {.shortcut = "Cmd+F",
     .id = "edit.find",
     .label = "Find…",
     .menu = {"Home", "Editing", "Find & Select"},
     .params = "{what, matchCase?, wholeCell?, lookIn?: formulas|values, byColumns?, all?: bool, "
               "within?: "
               "sheet|workbook}",
     .flags = RowFlags::RecordOnly,
     .run = edit::find,
     .held = WhileHeld::Allowed},
    {.shortcut = "Ctrl+H",
     .id = "edit.replace",
     .label = "Replace…",
     .menu = {"Home", "Editing", "Find & Select"},
     .params = "{what, with, matchCase?, wholeCell?, all?: true, within?: sheet|workbook}",
     .run = edit::replace},
    {.id = "edit.formatPainter",
     .label = "Format Painter",
     .menu = {"Home", "Clipboard"},
     .params =
         "{sticky?: bool} — first call picks up the selection's formats; with {apply: \"C3:D4\"} "
         "pastes them",
     .run = edit::format_painter},
    {.shortcut = "F2",
     .id = "edit.beginEdit",
     .label = "Edit Cell",
     .params = "{}",
     .flags = RowFlags::RecordOnly,
     .run = edit::begin_edit},
};

}  // namespace

// Returns a view of the static table, so nothing is copied and the span stays valid for the whole
// run. Its order is the order of kRows, so moving a record there changes what callers see.
std::span<const CommandRow> edit_commands() {
    return kRows;
}

}  // namespace calvix::engine
