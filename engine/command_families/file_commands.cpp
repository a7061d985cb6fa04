// engine/command_families/file_commands.cpp — the records of the file family: new, open, save,
// export, properties, options and the window switchers (13), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/file/file_handlers.h"
#include "engine/command_families/window/window_commands.h"

namespace calvix::engine {

namespace {

// Ties each command id to its label, menu place, parameter text and handler. Initializers must
// follow the order in which CommandRow declares its fields, and a field left out takes its
// default. The `params` text only describes: handlers read the JSON themselves, so a change to a
// handler's parameters has to be repeated here. The rows with RowCheck::Always have handlers that
// can answer without an open workbook; "file.options", for example, replies with a null
// `calculation`. "file.properties" leaves `flags` at the default, and its handler makes its change
// through commit.
constexpr CommandRow kFileCommandRows[] = {
    {.shortcut = "Cmd+N",
     .id = "file.new",
     .label = "New Workbook",
     .menu = {"File"},
     .check = RowCheck::Always,
     .flags = RowFlags::RecordOnly,
     .run = file_new},
    {.shortcut = "Cmd+O",
     .id = "file.open",
     .label = "Open…",
     .menu = {"File"},
     .params = "{path} | {name, base64}, plus {password} for a password-protected workbook and "
               "{csvAsText?: bool} to keep every csv/tsv/txt field as text, with no number or date "
               "conversion (xlsx, xlsm, xls import, xlsb and ods data import, csv, tsv, txt, json)",
     .check = RowCheck::Always,
     .flags = RowFlags::RecordOnly,
     .run = file_open},
    {.shortcut = "Cmd+S",
     .id = "file.save",
     .label = "Save",
     .menu = {"File"},
     .params = "{path?} (xlsx by default; .csv/.tsv/.json/.html/.pdf by extension)",
     .flags = RowFlags::RecordOnly,
     .run = file_save},
    {.shortcut = "Cmd+Shift+S",
     .id = "file.saveAs",
     .label = "Save As…",
     .menu = {"File"},
     .params = "{path} (.xlsx, .csv, .tsv, .json, .html, or .pdf: a PDF of the active sheet)",
     .flags = RowFlags::RecordOnly,
     .run = file_save_as},
    {.id = "file.saveBytes",
     .label = "Encode Workbook",
     .params = "{format?: xlsx|csv|tsv|json|html} → {base64}",
     .flags = RowFlags::Query,
     .run = file_save_bytes,
     .files = FileUse::Writes},
    {.shortcut = "Cmd+W",
     .id = "file.close",
     .label = "Close",
     .menu = {"File"},
     .params = "{force?: bool, document?: bool} (closes the active window, or with `document` the "
               "workbook and all its windows; the workbook closes with its last window)",
     .flags = RowFlags::RecordOnly,
     .run = file_close,
     .held = WhileHeld::Allowed},
    {.id = "file.exportCsv",
     .label = "Export as CSV",
     .menu = {"File", "Export"},
     .params = "{path, sheet?}",
     .flags = RowFlags::RecordOnly,
     .run = file_export_csv,
     .files = FileUse::Writes},
    {.id = "file.exportHtml",
     .label = "Save as Web Page",
     .menu = {"File", "Export"},
     .params = "{path}",
     .flags = RowFlags::RecordOnly,
     .run = file_export_html,
     .files = FileUse::Writes},
    {.id = "file.properties",
     .label = "Properties",
     .menu = {"File"},
     .params = "{title?, subject?, author?, company?, keywords?, description?}",
     .run = file_properties},
    {.id = "file.options",
     .label = "Options",
     .menu = {"File"},
     .params = "{} → {calculation: {mode, iterative, maxIterations, maxChange}} for the active "
               "workbook (the interface opens File › Options; change settings with their own "
               "commands, e.g. formulas.calculationOptions, view.theme, app.language.set)",
     .check = RowCheck::Always,
     .flags = RowFlags::Query,
     .run = file_options},
    {.id = "window.activate",
     .label = "Switch Window",
     .menu = {"Window"},
     .params = "{window} | {doc} | {index} (a window id, a workbook id, or the workbook's position "
               "in the list)",
     .flags = RowFlags::RecordOnly,
     .run = window_activate,
     .held = WhileHeld::Allowed},
    {.id = "window.close",
     .label = "Close Window",
     .menu = {"Window"},
     .params = "{window?, doc?, force?: bool} → {closed, document}: closes a window (the active "
               "one by default); its workbook closes with its last window, asking first when it "
               "has unsaved changes unless `force`",
     .flags = RowFlags::RecordOnly,
     .run = window_close},
    {.id = "window.list",
     .label = "Windows",
     .menu = {"Window"},
     .params = "{} → [{window, doc, index, title, dirty, active, hidden}]",
     .check = RowCheck::Always,
     .flags = RowFlags::Query,
     .run = window::list_windows},
};

}  // namespace

// Hands out a view of the table, not a copy. The array has static storage, so the span stays valid
// for the whole run, and callers can only read the rows. Its length comes from the array type, so
// a new row needs no count changed here. Callers receive the rows in the order they are written
// above, so moving a row changes the order they see.
std::span<const CommandRow> file_commands() {
    return kFileCommandRows;
}

}  // namespace calvix::engine
