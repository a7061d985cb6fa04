// engine/command_families/pivot_commands.cpp — the records of the pivot table family: creation,
// fields, layout, refresh and details (27), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/pivot/pivot_handlers.h"

namespace calvix::engine {

namespace {

constexpr CommandRow kPivotCommandRows[] = {
    {.id = "insert.pivotTable",
     .label = "PivotTable",
     .menu = {"Insert", "Tables"},
     .params = "{source?: \"Sheet1!$A$1:$E$200\" | table name (default: the table or current "
               "region of the selection), destination?: \"new\" (default: new sheet before the "
               "current one, report at A3) | \"Sheet1!H3\", name?, rows?: [field | {field, group?: "
               "years|quarters|months|days}], columns?: [..], values?: [field | {field, func?, "
               "name?}], filters?: [field], replace?: bool} → {id, name, sheet, anchor, fields}",
     .run = insert_pivot_table_command},
    {.id = "insert.recommendedPivotTables",
     .label = "Recommended PivotTables",
     .menu = {"Insert", "Tables"},
     .params = "{source?, apply?: index, destination?} → suggestions [{index, title, rows, "
               "columns, values}]; with apply, creates that one",
     .run = insert_recommended_pivot_tables_command},
    {.id = "table.summarizePivot",
     .label = "Summarize with PivotTable",
     .menu = {"Table Design", "Tools"},
     .params = "{table?, destination?} creates a PivotTable from the table",
     .run = summarize_pivot_command},
    {.id = "pivot.calculatedField",
     .label = "Calculated Field",
     .menu = {"PivotTable Analyze", "Calculations"},
     .params = "{pivot?, name, formula?: \"=Sales*0.1\" (fields bare or 'quoted'; evaluated on "
               "each cell's sums), delete?: bool, values?: bool (add a new field to Values, "
               "default true)} adds, changes or deletes a calculated field; without `name` opens "
               "the dialog → {name, formula, calculatedFields}",
     .run = pivot_calculated_field_command},
    {.id = "insert.pivotChart",
     .label = "PivotChart",
     .menu = {"Insert", "Charts"},
     .params = "{pivot?: name | id | a cell of the report (\"Sheet2!B5\"; default: the PivotTable "
               "at the active cell), type?: column|bar|line|pie|area|… (default column), subtype?, "
               "title?, at?: \"H2\", width?, height?} adds a chart bound to the PivotTable's "
               "report: categories are the innermost row items, series the column items × value "
               "fields; it follows refreshes and layout changes → {chart, pivot, series}",
     .run = insert_pivot_chart_command},
    {.id = "pivot.fields",
     .label = "PivotTable Fields",
     .params =
         "{pivot?} → source fields (name, numeric, date, samples, areas) and the current layout",
     .flags = RowFlags::Query,
     .run = pivot_fields_command},
    {.id = "pivot.fieldList",
     .label = "Field List",
     .menu = {"PivotTable Analyze", "Show"},
     .params = "{pivot?} (same as pivot.fields)",
     .flags = RowFlags::Query,
     .run = pivot_fields_command},
    {.id = "pivot.list",
     .label = "PivotTables",
     .params = "{} → every PivotTable in the workbook",
     .flags = RowFlags::Query,
     .run = pivot_list_command},
    {.id = "pivot.addField",
     .label = "Add Field",
     .params = "{pivot?, field, area: rows|columns|values|filters, func?: "
               "sum|count|average|max|min|product|countNumbers|stdDev|stdDevP|var|varP, name?, "
               "position?: index, replace?}",
     .run = pivot_add_field_command},
    {.id = "pivot.removeField",
     .label = "Remove Field",
     .params = "{pivot?, field (or value caption), area?: rows|columns|values|filters, replace?}",
     .run = pivot_remove_field_command},
    {.id = "pivot.moveField",
     .label = "Move Field",
     .params = "{pivot?, field (\"Σ Values\" moves the value fields between rows and columns; in "
               "columns it stays after the last field), from: rows|columns|values|filters, to: "
               "rows|columns|values|filters, position?: index, replace?}",
     .run = pivot_move_field_command},
    {.id = "pivot.valueSettings",
     .label = "Value Field Settings",
     .menu = {"PivotTable Analyze", "Active Field"},
     .params = "{pivot?, field: caption or source field | index: n, func?, name?, showAs?: "
               "normal|percentOfGrandTotal|percentOfColumnTotal|percentOfRowTotal|runningTotal|"
               "rank, numberFormat?: \"#,##0\" | null, replace?}",
     .run = pivot_value_settings_command},
    {.id = "pivot.filter",
     .label = "Filter Items",
     .params = "{pivot?, field, selected: [\"East\", ..] | null (all), replace?}",
     .run = pivot_filter_command},
    {.id = "pivot.sort",
     .label = "Sort Field",
     .params = "{pivot?, field, order: asc|desc|none, replace?}",
     .run = pivot_sort_command},
    {.id = "pivot.group",
     .label = "Group Field",
     .menu = {"PivotTable Analyze", "Group"},
     .params = "{pivot?, field, by: years|quarters|months|days|none, replace?}",
     .run = pivot_group_command},
    {.id = "pivot.collapse",
     .label = "Expand/Collapse Field",
     .menu = {"PivotTable Analyze", "Active Field"},
     .params = "{pivot?, field, items?: [labels] (default: all), collapse?: true, replace?}",
     .run = pivot_collapse_command},
    {.id = "pivot.layout",
     .label = "PivotTable Layout",
     .menu = {"PivotTable Design", "Layout"},
     .params = "{pivot?, layout?: compact|outline|tabular, grandTotalsRows?: bool, "
               "grandTotalsCols?: bool, subtotals?: bool|top|bottom|none, style?: "
               "\"PivotStyleLight16\", showHeaders?: bool, replace?}",
     .run = pivot_layout_command},
    {.id = "pivot.grandTotals",
     .label = "Grand Totals",
     .menu = {"PivotTable Design", "Layout"},
     .params = "{pivot?, mode?: off|on|rows|columns, rows?: bool, cols?: bool}",
     .run = pivot_grand_totals_command},
    {.id = "pivot.subtotals",
     .label = "Subtotals",
     .menu = {"PivotTable Design", "Layout"},
     .params = "{pivot?, mode: none|top|bottom}",
     .run = pivot_subtotals_command},
    {.id = "pivot.reportLayout",
     .label = "Report Layout",
     .menu = {"PivotTable Design", "Layout"},
     .params = "{pivot?, layout: compact|outline|tabular}",
     .run = pivot_layout_command},
    {.id = "pivot.style",
     .label = "PivotTable Styles",
     .menu = {"PivotTable Design", "PivotTable Styles"},
     .params = "{pivot?, style: \"PivotStyleMedium9\"}",
     .run = pivot_layout_command},
    {.shortcut = "Alt+F5",
     .id = "pivot.refresh",
     .label = "Refresh",
     .menu = {"PivotTable Analyze", "Data"},
     .params = "{pivot?, replace?}",
     .run = pivot_refresh_command},
    {.shortcut = "Cmd+Alt+F5",
     .id = "data.refreshAll",
     .label = "Refresh All",
     .menu = {"Data", "Queries & Connections"},
     .params = "{replace?} refreshes every PivotTable → {refreshed, errors}",
     .run = data_refresh_all_command},
    {.id = "pivot.changeSource",
     .label = "Change Data Source",
     .menu = {"PivotTable Analyze", "Data"},
     .params = "{pivot?, source: \"Sheet1!$A$1:$E$300\" | table name, replace?} (fields missing "
               "from the new source are removed)",
     .run = pivot_change_source_command},
    {.id = "pivot.showDetails",
     .label = "Show Details",
     .params =
         "{cell?: \"B5\" (a value, subtotal or grand total cell of a PivotTable on the active "
         "sheet; default: the active cell)} puts the source records behind that value on a new "
         "sheet before the current one → {sheet, records}. An error when the PivotTable's Enable "
         "show details option is off (`pivot.options` `{enableShowDetails: true}` turns it on).",
     .run = pivot_show_details_command},
    {.id = "pivot.options",
     .label = "PivotTable Options",
     .menu = {"PivotTable Analyze", "PivotTable"},
     .params = "{pivot?, enableShowDetails?: bool (Data › Enable show details: off, Show Details "
               "and double-clicking a value cell list no records)} → {enableShowDetails}",
     .run = pivot_options_command},
    {.id = "pivot.delete",
     .label = "Delete PivotTable",
     .menu = {"PivotTable Analyze", "Actions"},
     .params = "{pivot?} clears the report and removes the PivotTable",
     .run = pivot_delete_command},
};

}  // namespace

// Gives the caller a read-only view of the table in the order written, so moving a row changes the
// order callers see. The `params` texts are plain strings that nothing here compares with the
// handlers, so a handler that gains or loses a parameter needs its text edited by hand. A new
// command needs just a row, since the span takes its length from the array.
std::span<const CommandRow> pivot_commands() {
    // The array has static storage, so the span stays valid after the return and no row is copied.
    return kPivotCommandRows;
}

}  // namespace calvix::engine
