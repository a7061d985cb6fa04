// engine/command_families/macro_commands.cpp — the records of the macro family: storage, runs,
// checks, recording and the debugger (9), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/macros/macro_handlers.h"
#include "engine/command_families/macros/macro_runtime.h"

namespace calvix::engine {

namespace {

// Lists the macro commands as constant rows, where the fields beside the handler carry much of the
// behaviour. The rows that list, get and check are flagged as queries, and recording has a flag of
// its own. Run, check and debug share one `enabled` function, so they are switched together, while
// storing and recording do not depend on it. Check is a query but is refused while a workbook is
// held, and its text says that it dry-runs the macro on the workbook; debug is allowed then, as it
// must be to step or stop a paused run.
constexpr CommandRow kMacroCommandRows[] = {
    {.id = "macro.list",
     .label = "List Macros",
     .params =
         "{} → [{name, description, shortcut?, steps, inputs: [names], onConflict, permissions}]",
     .flags = RowFlags::Query,
     .run = macro_list},
    {.id = "macro.get",
     .label = "Get Macro",
     .params = "{name} → the macro: {v, name, description, shortcut?, inputs, steps, output, "
               "permissions}",
     .flags = RowFlags::Query,
     .run = macro_get},
    {.id = "macro.save",
     .label = "Save Macro",
     .params =
         "{macro: {name, description?, shortcut?, inputs?: [{name, kind: cell|range, rows: [min, "
         "max], cols: [min, max], header, colTypes: [number|text|date|bool|any], nonEmpty, "
         "defaultRef?}], steps: [{type: command, id, params, enabled?, breakpoint?, note?} | "
         "{type: repeat, over, of: rows|columns, max, body} | {type: if, cell, op: "
         "eq|ne|gt|ge|lt|le|empty|notEmpty|contains, value, then, else} | {type: stop, message, "
         "rollback?}], output?: {anchor?, onConflict: ask|fail|overwrite|shiftDown|shiftRight}, "
         "permissions?: [command ids]} (or those fields at the top level), replace?: bool (default "
         "false: saving over a macro with the name is refused)} → {name, steps}",
     .run = macro_save},
    {.id = "macro.delete", .label = "Delete Macro", .params = "{name}", .run = macro_delete},
    {.id = "macro.rename", .label = "Rename Macro", .params = "{name, to}", .run = macro_rename},
    {.id = "macro.run",
     .label = "Run Macro",
     .params = "{name, inputs?: {Input: \"B2:D9\"} | \"B2:D9\", onConflict?: "
               "ask|fail|overwrite|shiftDown|shiftRight, overwrite?: bool, approve?: bool, "
               "timeLimit?: seconds} runs as one undo step; any error rolls it all back → {macro, "
               "ran, inputs, stopped?, shifted?}",
     .run = macro_run,
     .enabled = macro_runtime_enabled,
     .carries_sub_steps = true},
    {.id = "macro.check",
     .label = "Check Macro",
     .params = "{name, inputs?, onConflict?, overwrite?, timeLimit?: seconds} validates the inputs "
               "and dry-runs the macro on the workbook (then puts everything back) → {ok "
               "(macro.run with these parameters would go ahead without a question), errors?, "
               "needsApproval?, onConflict, inputs, output?, conflicts, footprint}",
     .flags = RowFlags::Query,
     .run = macro_check,
     .enabled = macro_runtime_enabled,
     .held = WhileHeld::Refused},
    {.id = "macro.record",
     .label = "Record Macro",
     .menu = {"View", "Macros"},
     .params =
         "{stop?: bool, cancel?: bool (ends a recording without saving it), relative?: bool "
         "(default true; when starting), name?, shortcut?: \"Ctrl+Shift+M\" | \"M\", description?} "
         "toggles recording; when starting, the name (new and valid) and the shortcut (free) are "
         "checked and kept for the save, and without a name the macro gets the next MacroN; when "
         "stopping, a name or description given then wins (a taken name gets a suffix); with "
         "relative references the selection when it starts is the example input → {recording, "
         "name?, relative?, input?} or {recording: false, saved, steps, dropped, skipped, inputs, "
         "shortcutDropped? (the shortcut another macro took while recording)}",
     .flags = RowFlags::RecordOnly,
     .run = macro_record},
    {.id = "macro.debug",
     .label = "Step Into",
     .params = "{action: start|step|continue|runTo|stop|state, name, inputs?, onConflict?, "
               "overwrite?, approve?, timeLimit?: seconds per action (start, as macro.run), step: "
               "path (runTo), keep?: bool (stop), breakpoints?: [\"3\", \"2.1\"] (steps of the "
               "macro), breakpointsOnly?: bool (the list replaces the steps' own breakpoints)} "
               "debugs a macro one step at a time; stop keeps the changes as one undo step or "
               "rolls them back. Runs on its own, never as a step of a script or macro. Until it "
               "finishes or stops, its workbook runs only macro.debug, queries, selection and "
               "sheet changes, Go To, Find, Copy, zoom, Switch Window, Close and Stop Action "
               "(other workbooks stay editable) → {state: paused|finished|stopped|failed, current: "
               "{step, kind, command?, params?, iteration?}, lastParams, executed, changed (at "
               "most 500), changedCells, atBreakpoint?, shifted?, wroteFiles?, message?, error?}",
     .run = macro_debug,
     .enabled = macro_runtime_enabled,
     .held = WhileHeld::Allowed,
     .keeps_finished_run = true,
     .skips_recorder = true},
};

}  // namespace

// Returns the rows in the order they are written above, as a read-only view. A handler declared in
// the macro headers becomes part of this family only through a row in that table, so adding a
// command means adding a row, with the flags and `held` value that fit what its handler does to
// the workbook.
std::span<const CommandRow> macro_commands() {
    // The array converts to a span over all its rows, with no copy and no separate count. It is a
    // namespace-scope constant, so the view and the text literals in the rows stay valid for the
    // whole run, and callers may keep the span.
    return kMacroCommandRows;
}

}  // namespace calvix::engine
