// engine/command_families/print_commands.cpp — the records of the print family: PDF export,
// printing, preview and page setup (4), in registry order.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_families.h"
#include "engine/command_families/page_layout/page_layout_commands.h"

namespace calvix::engine {

namespace {

// Describes the print commands as constant data, a row tying an id to its label, menu place and
// the page_layout function that does the work. No work is done here: print_commands hands out the
// table, and control reaches a handler through the run pointer of its row. The params texts
// describe the arguments and the reply in words, so they have to be kept in step with the handlers
// by hand. Fields a row leaves out, as in the page setup row, keep CommandRow's defaults.
constexpr CommandRow kPrintCommandRows[] = {
    {.id = "file.exportPdf",
     .label = "Export as PDF",
     .menu = {"File", "Export"},
     .params = "{path?, sheets?: active|all, range?: \"A1:F40\" (active sheet), fitToPage?: bool} "
               "→ {pages, bytes, path} or {pages, bytes, base64} when no path. Honours each "
               "sheet's Page Setup.",
     .flags = RowFlags::RecordOnly,
     .run = page_layout::export_pdf,
     .files = FileUse::Writes},
    {.shortcut = "Cmd+P",
     .id = "file.print",
     .label = "Print…",
     .menu = {"File"},
     .params = "{path?, sheets?: active|all, range?, fitToPage?: bool} → {pages, bytes, base64} "
               "— the PDF the UI hands to the system print dialog",
     .flags = RowFlags::RecordOnly,
     .run = page_layout::print,
     .files = FileUse::Writes},
    {.id = "file.printPreview",
     .label = "Print Preview",
     .menu = {"File"},
     .params = "{page? (1-based), sheets?: active|all, range?, fitToPage?} → {pages, pageList: "
               "[{page, sheet, range, rows, columns, scale, paper, orientation, width, height}]}",
     .flags = RowFlags::Query,
     .run = page_layout::print_preview,
     .files = FileUse::Writes},
    {.id = "pageLayout.pageSetup",
     .label = "Page Setup…",
     .menu = {"Page Layout", "Page Setup"},
     .run = page_layout::page_setup},
};

}  // namespace

// The span refers to the constant array above, which lasts as long as the program, so callers may
// keep it.
std::span<const CommandRow> print_commands() {
    return kPrintCommandRows;
}

}  // namespace calvix::engine
