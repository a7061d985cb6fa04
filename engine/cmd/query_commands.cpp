// engine/cmd/query_commands.cpp — the records of the inspection queries and the command listing
// (6), in registry order.
#include <nlohmann/json.hpp>

#include "engine/cmd/command_families.h"
#include "engine/cmd/query/query_handlers.h"

namespace calvix::engine {

namespace {

// Declares the inspection queries as constant rows, which inspect_commands() joins with the table
// from query_handlers() to make command definitions. The rows are filled by position (shortcut,
// id, label, menu, params, check, flags), so an unused field still needs its {} or the later
// values shift. app.commands alone is checked with RowCheck::Always; the other rows require
// RowCheck::Workbook.
constexpr CommandRow kRows[] = {
    {{},
     "document.inspect",
     "Inspect Workbook",
     {},
     "{} → sheets, selection, names, tables, charts, dirty, trust (local|fromFile), history",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "sheet.read",
     "Read Range",
     {},
     "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} → rows "
     "of values",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "cell.get",
     "Get Cell",
     {},
     "{cell?, sheet?} → value, formula, display text, style, comment, link",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "selection.stats",
     "Selection Statistics",
     {},
     "{} → count, sum, average, min, max",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "history.list",
     "Undo History",
     {},
     "{} → undo/redo labels, grouping (an undo group is open)",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "app.commands",
     "List Commands",
     {},
     "{search?} → ids, labels, params",
     RowCheck::Always,
     RowFlags::Query},
};

}  // namespace

// Builds the definitions anew on each call and gives the caller its own vector, where
// review_commands() returns a view of its rows.
std::vector<CommandDef> inspect_commands() {
    return family_commands(kRows, {query_handlers()});
}

}  // namespace calvix::engine
