// engine/command_families/whatif_commands.cpp — the records of the what-if family: goal seek,
// scenarios, data tables, advanced filter and consolidation (9), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/whatif/advanced_filter/advanced_filter.h"
#include "engine/command_families/whatif/consolidate/consolidate.h"
#include "engine/command_families/whatif/data_table.h"
#include "engine/command_families/whatif/goal_seek.h"
#include "engine/command_families/whatif/scenarios/scenario_commands.h"
#include "engine/command_families/whatif/scenarios/scenario_summary.h"

namespace calvix::engine {

namespace {

// Ties each what-if command id to its label, menu place, parameter text and the function that runs
// it. The rows are constant data built at compile time, and whatif_commands hands them out as one
// span in the order written here. A field left out of a row keeps its default: four of the
// scenario commands name no menu, and only the Scenario Manager sets the Query flag, since it
// lists scenarios. The parameter texts are descriptions, so rewording a limit such as the 32
// changing cells doesn't alter what the function behind it accepts.
constexpr CommandRow kWhatIfCommandRows[] = {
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
     .params = "{sheet?: \"Sheet2\" or \"*\" for every sheet (default the active sheet)} → "
               "{scenarios: [{name, sheet, changing, values, comment}]}",
     .flags = RowFlags::Query,
     .run = scenario_manager},
    {.id = "data.scenarioAdd",
     .label = "Add Scenario",
     .params =
         "{name, changing: \"B2:B4\" (at most 32 cells on one sheet), values?: [..] (default the "
         "cells' current values), comment?, replace?: bool}",
     .run = scenario_add},
    {.id = "data.scenarioShow",
     .label = "Show Scenario",
     .params = "{name} writes the scenario's values into its changing cells",
     .run = scenario_show},
    {.id = "data.scenarioDelete",
     .label = "Delete Scenario",
     .params = "{name}",
     .run = scenario_delete},
    {.id = "data.scenarioSummary",
     .label = "Scenario Summary",
     .params =
         "{resultCells?: \"B10:B12\" (at most 255 cells of the active sheet)} → {sheet, scenarios, "
         "changingCells, resultCells}: a new report sheet of the active sheet's scenarios",
     .run = scenario_summary},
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

// The table's name is private to this source, so this function is the way to reach it. The span
// points at an array with static storage, so it stays valid for the whole run and callers needn't
// copy the rows. Its length comes from the array type: a row added to the table is included
// without a count to update here.
std::span<const CommandRow> whatif_commands() {
    return kWhatIfCommandRows;
}

}  // namespace calvix::engine
