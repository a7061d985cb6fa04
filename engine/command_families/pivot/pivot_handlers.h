// engine/command_families/pivot/pivot_handlers.h — the handlers of the pivot family's
// commands that this version carries, and the pieces other commands reuse.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/command_kit/command_error.h"
#include "model/objects/pivot_table.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

class Engine;

CommandResult insert_pivot_table_command(Engine& engine, const nlohmann::json& params);
CommandResult summarize_pivot_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_fields_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_list_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_add_field_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_remove_field_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_move_field_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_value_settings_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_calculated_field_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_sort_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_filter_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_group_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_collapse_command(Engine& engine, const nlohmann::json& params);
// "pivot.layout", "pivot.reportLayout" and "pivot.style".
CommandResult pivot_layout_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_subtotals_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_grand_totals_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_refresh_command(Engine& engine, const nlohmann::json& params);
CommandResult data_refresh_all_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_change_source_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_show_details_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_options_command(Engine& engine, const nlohmann::json& params);
CommandResult pivot_delete_command(Engine& engine, const nlohmann::json& params);
CommandResult insert_pivot_chart_command(Engine& engine, const nlohmann::json& params);
CommandResult insert_recommended_pivot_tables_command(Engine& engine, const nlohmann::json& params);

// The JSON description of one pivot table ("id", "name", "sheet", "anchor",
// "range", "source", the four areas, the layout options, calculated fields).
nlohmann::json describe_pivot(const model::Workbook& workbook, std::size_t sheet,
                              const model::PivotTable& pivot);
// Appends {"name", "formula"} per calculated field.
void calc_fields_to_json(const std::vector<model::PivotCalcField>& fields, nlohmann::json& out);

// "PivotTable{n}" with the smallest n no pivot table of the workbook uses.
std::string default_pivot_name(const model::Workbook& workbook);

// The source text of a new pivot table from `source` (or `range`), else
// from the selection: the table at the active cell, the selected range, or
// the current region.
[[nodiscard]] calvix::Expected<std::string, CommandError> pivot_source_arg(
    const Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
