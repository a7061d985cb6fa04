// engine/cmd/print_commands.cpp — the records of the print family: PDF export, printing, preview
// and page setup (4), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{},
     "file.exportPdf",
     "Export as PDF",
     {"File", "Export"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {"Cmd+P", "file.print", "Print…", {"File"}, "", RowCheck::Workbook, RowFlags::RecordOnly},
    {{}, "file.printPreview", "Print Preview", {"File"}, "", RowCheck::Workbook, RowFlags::Query},
    {{},
     "pageLayout.pageSetup",
     "Page Setup…",
     {"Page Layout", "Page Setup"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
};

}  // namespace

std::vector<CommandDef> print_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
