// engine/cmd/query_commands.cpp — the records of the inspection queries and the command listing
// (6), in registry order.
#include <nlohmann/json.hpp>

#include "engine/cmd/command_families.h"
#include "engine/commands/list_commands.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{}, "document.inspect", "Inspect Workbook", {}, "", RowCheck::Workbook, RowFlags::Query},
    {{}, "sheet.read", "Read Range", {}, "", RowCheck::Workbook, RowFlags::Query},
    {{}, "cell.get", "Get Cell", {}, "", RowCheck::Workbook, RowFlags::Query},
    {{}, "selection.stats", "Selection Statistics", {}, "", RowCheck::Workbook, RowFlags::Query},
    {{}, "history.list", "Undo History", {}, "", RowCheck::Workbook, RowFlags::Query},
    {{},
     "app.commands",
     "List Commands",
     {},
     "{search?} → ids, labels, params",
     RowCheck::Always,
     RowFlags::Query},
};

}  // namespace

std::vector<CommandDef> inspect_commands() {
    std::vector<CommandDef> defs;
    for (const CommandRow& row : kRows)
        defs.push_back(row.id == "app.commands" ? built_command(row, list_commands)
                                                : later_command(row));
    return defs;
}

}  // namespace calvix::engine
