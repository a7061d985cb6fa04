// ui/dialogs/analysis/what_if_dialogs.h — the What-If Analysis dialogs
// besides Goal Seek: the Scenario Manager over the active sheet's
// scenarios, the Add Scenario form it opens, and the Data Table form that
// fills the selected table from its row and column input cells.
#pragma once

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

struct BodyFrame;
struct SharedValues;

// Data Table: the selected range is the table; OK runs "data.dataTable"
// with the input cells typed (a blank one is left out by the command).
Dialog data_table_record(const SharedValues& shared);

// Add Scenario: a name, the changing cells (the selection to start with)
// and a comment; OK runs "data.scenarioAdd", which keeps the cells'
// current values.
Dialog scenario_add_record(const SharedValues& shared, const Json& params);

// Scenario Summary: the result cells to report beside the changing cells
// (blank: none); OK runs "data.scenarioSummary", which adds the report
// sheet.
Dialog scenario_summary_record();

// The Scenario Manager: it lists the active sheet's scenarios and runs
// Show and Delete on the selected one itself; Add… opens Add Scenario in
// front of it, Summary… gives way to Scenario Summary.
Dialog scenario_manager_record();
void scenario_manager_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
