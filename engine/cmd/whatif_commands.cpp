// engine/cmd/whatif_commands.cpp — the records of the what-if family: goal seek, scenarios, data
// tables, advanced filter and consolidation (9), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/whatif/advanced_filter/advanced_filter.h"
#include "engine/cmd/whatif/consolidate/consolidate.h"
#include "engine/cmd/whatif/data_table.h"
#include "engine/cmd/whatif/goal_seek.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {.id = "data.goalSeek",
     .label = "Goal Seek…",
     .menu = {"Data", "Forecast", "What-If Analysis"},
     .params = "{set: \"B5\" (formula cell), to: number, changing: \"B2\" (constant cell)} → "
               "{value, result, iterations, converged}. Secant search with bisection once the "
               "answer is bracketed; stops within Maximum Change (0.001) or after Maximum "
               "Iterations (100) from File › Options › Formulas. Writes the found value into "
               "`changing`.",
     .run = goal_seek},
    {.id = "data.scenarioManager",
     .label = "Scenario Manager…",
     .menu = {"Data", "Forecast", "What-If Analysis"},
     .flags = RowFlags::Query},
    {.id = "data.scenarioAdd", .label = "Add Scenario"},
    {.id = "data.scenarioShow", .label = "Show Scenario"},
    {.id = "data.scenarioDelete", .label = "Delete Scenario"},
    {.id = "data.scenarioSummary", .label = "Scenario Summary"},
    {.id = "data.dataTable",
     .label = "Data Table…",
     .menu = {"Data", "Forecast", "What-If Analysis"},
     .params = "{range: \"D2:E10\", rowInput?: \"B1\", columnInput?: \"B2\"} one-variable (values "
               "down the first column with columnInput, or across the top row with rowInput; "
               "formulas in the other edge) or two-variable (formula in the top-left corner). "
               "Computes every result by substitution and writes static values (a snapshot, not "
               "a live {=TABLE()}); ≤100,000 cells.",
     .run = data_table},
    {.id = "data.advancedFilter",
     .label = "Advanced…",
     .menu = {"Data", "Sort & Filter"},
     .run = advanced_filter},
    {.id = "data.consolidate",
     .label = "Consolidate…",
     .menu = {"Data", "Data Tools"},
     .params = "{sources: [\"Sheet2!A1:C10\", ..], destination?: \"A1\" (default active cell), "
               "function?: sum|count|countNums|average|max|min|product, topRow?: bool, "
               "leftColumn?: bool (consolidate by labels; else by position)}",
     .run = consolidate},
};

}  // namespace

std::span<const CommandRow> whatif_commands() {
    return kRows;
}

}  // namespace calvix::engine
