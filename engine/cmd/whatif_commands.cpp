// engine/cmd/whatif_commands.cpp — the records of the what-if family: goal seek, scenarios, data
// tables, advanced filter and consolidation (9), in registry order.
#include "engine/cmd/command_families.h"
#include "engine/cmd/whatif/advanced_filter/advanced_filter.h"

namespace calvix::engine {

namespace {

// Static table of the what-if command rows, handed out as a span for the registry to read. Order
// matters, because the rows stand in registry order. Rows without a menu path carry only an id and
// a label, and the advanced filter row binds its handler directly.
constexpr CommandRow kRows[] = {
    {.id = "data.goalSeek",
     .label = "Goal Seek…",
     .menu = {"Data", "Forecast", "What-If Analysis"}},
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
     .menu = {"Data", "Forecast", "What-If Analysis"}},
    {.id = "data.advancedFilter",
     .label = "Advanced…",
     .menu = {"Data", "Sort & Filter"},
     .run = advanced_filter},
    {.id = "data.consolidate", .label = "Consolidate…", .menu = {"Data", "Data Tools"}},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run and
// callers need not copy the rows.
std::span<const CommandRow> whatif_commands() {
    return kRows;
}

}  // namespace calvix::engine
