// engine/cmd/file_commands.cpp — the records of the file family: new, open, save, export,
// properties, options and the window switchers (13), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/file/file_handlers.h"
#include "engine/cmd/window/window_commands.h"

namespace calvix::engine {

namespace {

// Describes the file and window commands as data and joins them to their handlers. A row gives the
// shortcut, id, label, menu path, parameter help, availability check and recording flags; `{}`
// means no shortcut or no menu place. Rows that can work with nothing open use RowCheck::Always,
// the others RowCheck::Workbook. Commands that only answer a question are marked Query, and
// file.properties alone is RecordUndo, because it edits the workbook's own data. file_commands()
// passes the rows to family_commands() with two handler tables, and the link between a row and its
// function is the id.
constexpr CommandRow kRows[] = {
    {"Cmd+N", "file.new", "New Workbook", {"File"}, "", RowCheck::Always, RowFlags::RecordOnly},
    {"Cmd+O",
     "file.open",
     "Open…",
     {"File"},
     "{path} | {name, base64}, plus {password} for a password-protected workbook and {csvAsText?: "
     "bool} to keep every csv/tsv/txt field as text, with no number or date conversion (xlsx, "
     "xlsm, xls import, xlsb and ods data import, csv, tsv, txt, json)",
     RowCheck::Always,
     RowFlags::RecordOnly},
    {"Cmd+S",
     "file.save",
     "Save",
     {"File"},
     "{path?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension)",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {"Cmd+Shift+S",
     "file.saveAs",
     "Save As…",
     {"File"},
     "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "file.saveBytes",
     "Encode Workbook",
     {},
     "{format?: xlsx|csv|tsv|json|html} → {base64}",
     RowCheck::Workbook,
     RowFlags::Query},
    {"Cmd+W",
     "file.close",
     "Close",
     {"File"},
     "{force?: bool, document?: bool} (closes the active window, or with `document` the workbook "
     "and all its windows; the workbook closes with its last window)",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "file.exportCsv",
     "Export as CSV",
     {"File", "Export"},
     "{path, sheet?}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "file.exportHtml",
     "Save as Web Page",
     {"File", "Export"},
     "{path}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "file.properties",
     "Properties",
     {"File"},
     "{title?, subject?, author?, company?, keywords?, description?}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "file.options",
     "Options",
     {"File"},
     "{} → {calculation: {mode, iterative, maxIterations, maxChange}} for the active workbook (the "
     "interface opens File › Options; change settings with their own commands, e.g. "
     "formulas.calculationOptions, view.theme, app.language.set)",
     RowCheck::Always,
     RowFlags::Query},
    {{},
     "window.activate",
     "Switch Window",
     {"Window"},
     "{window} | {doc} | {index} (a window id, a workbook id, or the workbook's position in the "
     "list)",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "window.close",
     "Close Window",
     {"Window"},
     "{window?, doc?, force?: bool} → {closed, document}: closes a window (the active one by "
     "default); its workbook closes with its last window, asking first when it has unsaved changes "
     "unless `force`",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "window.list",
     "Windows",
     {"Window"},
     "{} → [{window, doc, index, title, dirty, active, hidden}]",
     RowCheck::Always,
     RowFlags::Query},
};

}  // namespace

std::vector<CommandDef> file_commands() {
    // Two tables are needed because file_handlers() covers every row but one: window.list has no
    // entry there, so window_handlers() is passed as well. A new row needs an entry under the same
    // id in one of the tables given here. The functions stay out of the rows, so a label or help
    // text can change without touching a handler.
    return family_commands(kRows, {file_handlers(), window_handlers()});
}

}  // namespace calvix::engine
