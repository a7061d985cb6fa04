// engine/cmd/whatif_commands.cpp — the records of the what-if family: goal seek, scenarios, data
// tables, advanced filter and consolidation (9), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kRows[] = {
    {{},
     "data.goalSeek",
     "Goal Seek…",
     {"Data", "Forecast", "What-If Analysis"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "data.scenarioManager",
     "Scenario Manager…",
     {"Data", "Forecast", "What-If Analysis"},
     "",
     RowCheck::Workbook,
     RowFlags::Query},
    {{}, "data.scenarioAdd", "Add Scenario", {}, "", RowCheck::Workbook, RowFlags::RecordUndo},
    {{}, "data.scenarioShow", "Show Scenario", {}, "", RowCheck::Workbook, RowFlags::RecordUndo},
    {{},
     "data.scenarioDelete",
     "Delete Scenario",
     {},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "data.scenarioSummary",
     "Scenario Summary",
     {},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "data.dataTable",
     "Data Table…",
     {"Data", "Forecast", "What-If Analysis"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "data.advancedFilter",
     "Advanced…",
     {"Data", "Sort & Filter"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "data.consolidate",
     "Consolidate…",
     {"Data", "Data Tools"},
     "",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
};

}  // namespace

std::vector<CommandDef> whatif_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
