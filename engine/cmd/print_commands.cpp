// engine/cmd/print_commands.cpp — the records of the print family: PDF export, printing, preview
// and page setup (4), in registry order.
#include <nlohmann/json.hpp>

#include "engine/cmd/command_families.h"
#include "engine/cmd/page_layout/page_layout_commands.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {.id = "file.exportPdf",
     .label = "Export as PDF",
     .menu = {"File", "Export"},
     .flags = RowFlags::RecordOnly,
     .files = FileUse::Writes},
    {.shortcut = "Cmd+P",
     .id = "file.print",
     .label = "Print…",
     .menu = {"File"},
     .flags = RowFlags::RecordOnly,
     .files = FileUse::Writes},
    {.id = "file.printPreview",
     .label = "Print Preview",
     .menu = {"File"},
     .flags = RowFlags::Query,
     .files = FileUse::Writes},
    {.id = "pageLayout.pageSetup",
     .label = "Page Setup…",
     .menu = {"Page Layout", "Page Setup"},
     .run = page_layout::page_setup},
};

}  // namespace

std::span<const CommandRow> print_commands() {
    return kRows;
}

}  // namespace calvix::engine
