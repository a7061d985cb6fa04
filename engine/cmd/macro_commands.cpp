// engine/cmd/macro_commands.cpp — the records of the macro family: storage, runs, checks, recording
// and the debugger (9), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/macros/macro_handlers.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{},
     "macro.list",
     "List Macros",
     {},
     "{} → [{name, description, shortcut?, steps, inputs: [names], onConflict, permissions}]",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "macro.get",
     "Get Macro",
     {},
     "{name} → the macro: {v, name, description, shortcut?, inputs, steps, output, permissions}",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "macro.save",
     "Save Macro",
     {},
     "{macro: {name, description?, shortcut?, inputs?: [{name, kind: cell|range, rows: [min, max], "
     "cols: [min, max], header, colTypes: [number|text|date|bool|any], nonEmpty, defaultRef?}], "
     "steps: [{type: command, id, params, enabled?, breakpoint?, note?} | {type: repeat, over, of: "
     "rows|columns, max, body} | {type: if, cell, op: eq|ne|gt|ge|lt|le|empty|notEmpty|contains, "
     "value, then, else} | {type: stop, message, rollback?}], output?: {anchor?, onConflict: "
     "ask|fail|overwrite|shiftDown|shiftRight}, permissions?: [command ids]} (or those fields at "
     "the top level), replace?: bool (default false: saving over a macro with the name is "
     "refused)} → {name, steps}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{}, "macro.delete", "Delete Macro", {}, "{name}", RowCheck::Workbook, RowFlags::RecordUndo},
    {{},
     "macro.rename",
     "Rename Macro",
     {},
     "{name, to}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "macro.run",
     "Run Macro",
     {},
     "{name, inputs?: {Input: \"B2:D9\"} | \"B2:D9\", onConflict?: "
     "ask|fail|overwrite|shiftDown|shiftRight, overwrite?: bool, approve?: bool, timeLimit?: "
     "seconds} runs as one undo step; any error rolls it all back → {macro, ran, inputs, stopped?, "
     "shifted?}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "macro.check",
     "Check Macro",
     {},
     "{name, inputs?, onConflict?, overwrite?, timeLimit?: seconds} validates the inputs and "
     "dry-runs the macro on the workbook (then puts everything back) → {ok (macro.run with these "
     "parameters would go ahead without a question), errors?, needsApproval?, onConflict, inputs, "
     "output?, conflicts, footprint}",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "macro.record",
     "Record Macro",
     {"View", "Macros"},
     "{stop?: bool, cancel?: bool (ends a recording without saving it), relative?: bool (default "
     "true; when starting), name?, shortcut?: \"Ctrl+Shift+M\" | \"M\", description?} toggles "
     "recording; when starting, the name (new and valid) and the shortcut (free) are checked and "
     "kept for the save, and without a name the macro gets the next MacroN; when stopping, a name "
     "or description given then wins (a taken name gets a suffix); with relative references the "
     "selection when it starts is the example input → {recording, name?, relative?, input?} or "
     "{recording: false, saved, steps, dropped, skipped, inputs, shortcutDropped? (the shortcut "
     "another macro took while recording)}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "macro.debug",
     "Step Into",
     {},
     "{action: start|step|continue|runTo|stop|state, name, inputs?, onConflict?, overwrite?, "
     "approve?, timeLimit?: seconds per action (start, as macro.run), step: path (runTo), keep?: "
     "bool (stop), breakpoints?: [\"3\", \"2.1\"] (steps of the macro), breakpointsOnly?: bool "
     "(the list replaces the steps' own breakpoints)} debugs a macro one step at a time; stop "
     "keeps the changes as one undo step or rolls them back. Runs on its own, never as a step of a "
     "script or macro. Until it finishes or stops, its workbook runs only macro.debug, queries, "
     "selection and sheet changes, Go To, Find, Copy, zoom, Switch Window, Close and Stop Action "
     "(other workbooks stay editable) → {state: paused|finished|stopped|failed, current: {step, "
     "kind, command?, params?, iteration?}, lastParams, executed, changed (at most 500), "
     "changedCells, atBreakpoint?, shifted?, wroteFiles?, message?, error?}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
};

}  // namespace

// Joins the rows with the functions from macro_handlers(). The two lists run in different orders
// (macro.record is eighth here and sixth there), so the id has to link them, not the position, and
// an id must be spelled the same in both. A new command needs a row above and an entry in
// macro_handlers(), whose array has a fixed size of 9 that must grow with it. The entries for
// macro.run, macro.check and macro.debug also carry macro_runtime_enabled, so whether they are
// available is settled there and not by the rows.
std::vector<CommandDef> macro_commands() {
    return family_commands(kRows, {macro_handlers()});
}

}  // namespace calvix::engine
