// engine/command_families/query_commands.cpp — the records of the inspection queries and the
// command listing (6), in registry order.
#include <nlohmann/json.hpp>

#include "engine/command_families/command_families.h"
#include "engine/command_families/query/query_handlers.h"
#include "engine/command_kit/list_commands.h"

namespace calvix::engine {

namespace {

// Each row binds a public command id to the handler that answers it, together with the label and
// parameter text shown for it. All rows carry the Query flag. Five handlers hang on `run`, while
// "sheet.read" alone uses `reply`, so a new row must pick the field that fits its handler's
// signature. "app.commands" is also the one row that sets `check`, to Always.
constexpr CommandRow kQueryCommandRows[] = {
    {.id = "document.inspect",
     .label = "Inspect Workbook",
     .params =
         "{} → sheets, selection, names, tables, charts, dirty, trust (local|fromFile), history",
     .flags = RowFlags::Query,
     .run = inspect_document},
    {.id = "sheet.read",
     .label = "Read Range",
     .params = "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: "
               "bool} → rows of values",
     .flags = RowFlags::Query,
     .reply = read_sheet},
    {.id = "cell.get",
     .label = "Get Cell",
     .params = "{cell?, sheet?} → value, formula, display text, style, comment, link",
     .flags = RowFlags::Query,
     .run = get_cell},
    {.id = "selection.stats",
     .label = "Selection Statistics",
     .params = "{} → count, sum, average, min, max",
     .flags = RowFlags::Query,
     .run = selection_stats_query},
    {.id = "history.list",
     .label = "Undo History",
     .params = "{} → undo/redo labels, grouping (an undo group is open)",
     .flags = RowFlags::Query,
     .run = list_history},
    {.id = "app.commands",
     .label = "List Commands",
     .params = "{search?} → ids, labels, params",
     .check = RowCheck::Always,
     .flags = RowFlags::Query,
     .run = list_commands},
};

}  // namespace

// The span points into the constexpr table, which has static storage, so callers may keep it. They
// see the rows in the order written above.
std::span<const CommandRow> inspect_commands() {
    return kQueryCommandRows;
}

}  // namespace calvix::engine
