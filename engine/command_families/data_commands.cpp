// engine/command_families/data_commands.cpp — the records of the data tools family: sort, filter,
// duplicates, text to columns, validation, outline and subtotals (20), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/data/data_handlers.h"

namespace calvix::engine {

namespace {

// Binds each data command's id to the handler that runs it, together with its label, menu path,
// shortcut and flags. The rows use designated initializers, so their fields must keep the order in
// which CommandRow declares them, which is why `.shortcut` comes before `.id`. A field left out
// takes its default: data.filterBy, data.validate and data.showLevels name no menu path. The
// `.params` text only describes the input, and the handlers read the JSON themselves. The
// validation row, for example, lists `greater` but not `greaterThan`, though set_validation
// accepts both.
constexpr CommandRow kDataCommandRows[] = {
    {.id = "data.sortAscending",
     .label = "Sort A to Z",
     .menu = {"Data", "Sort & Filter"},
     .params = "{range?, column?: \"B\"}",
     .run = sort_ascending},
    {.id = "data.sortDescending",
     .label = "Sort Z to A",
     .menu = {"Data", "Sort & Filter"},
     .params = "{range?, column?}",
     .run = sort_descending},
    {.id = "data.sort",
     .label = "Sort…",
     .menu = {"Data", "Sort & Filter"},
     .params = "{range?, header?: bool, keys: [{column: \"B\", order: asc|desc, by?: "
               "values|cellColor|fontColor, customList?: [..]}], orientation?: rows|columns, "
               "matchCase?}",
     .run = sort_command},
    {.shortcut = "Ctrl+Shift+L",
     .id = "data.filter",
     .label = "Filter",
     .menu = {"Data", "Sort & Filter"},
     .params = "{range?} toggles AutoFilter on the current region",
     .run = filter_toggle},
    {.id = "data.filterBy",
     .label = "Filter Column",
     .params = "{column: \"B\" (or 0-based offset), values?: [..], blanks?: bool, custom?: {op: "
               "\">\", value: \"10\", op2?, value2?, and?}, top?: {count, bottom?, percent?}, "
               "aboveAverage?: bool, clear?: bool}",
     .run = filter_by},
    {.id = "data.clearFilter",
     .label = "Clear",
     .menu = {"Data", "Sort & Filter"},
     .params = "{}",
     .run = clear_filter},
    {.id = "data.reapply",
     .label = "Reapply",
     .menu = {"Data", "Sort & Filter"},
     .params = "{}",
     .run = reapply_filter},
    {.id = "data.removeDuplicates",
     .label = "Remove Duplicates",
     .menu = {"Data", "Data Tools"},
     .params = "{range?, columns?: [\"A\",\"C\"], header?: bool}",
     .run = remove_duplicates},
    {.id = "data.textToColumns",
     .label = "Text to Columns",
     .menu = {"Data", "Data Tools"},
     .run = text_to_columns},
    {.id = "data.validation",
     .label = "Data Validation…",
     .menu = {"Data", "Data Tools"},
     .params = "{range?, type: any|whole|decimal|list|date|time|textLength|custom, operator?: "
               "between|notBetween|equal|notEqual|greater|less|greaterOrEqual|lessOrEqual, "
               "formula1, formula2?, ignoreBlank?, dropdown?, inputTitle?, inputMessage?, "
               "errorStyle?: stop|warning|information, errorTitle?, errorMessage?, clear?: bool}",
     .run = set_validation},
    {.id = "data.validate",
     .label = "Check Value Against Validation",
     .params = "{cell?, input} → {ok, message?}",
     .flags = RowFlags::Query,
     .run = validate_input},
    {.id = "data.circleInvalid",
     .label = "Circle Invalid Data",
     .menu = {"Data", "Data Tools", "Data Validation"},
     .params = "{} → invalid cells",
     .flags = RowFlags::RecordOnly,
     .run = circle_invalid},
    {.shortcut = "Alt+Shift+Right",
     .id = "data.group",
     .label = "Group",
     .menu = {"Data", "Outline"},
     .params = "{rows?: \"2:5\" | cols?: \"B:C\" | by?: rows|cols (the selection's rows or "
               "columns; a block of cells groups rows by default), sheet?}",
     .run = group_lines},
    {.shortcut = "Alt+Shift+Left",
     .id = "data.ungroup",
     .label = "Ungroup",
     .menu = {"Data", "Outline"},
     .params = "{rows? | cols? | by?: rows|cols, sheet?}",
     .run = ungroup_lines},
    {.id = "data.hideDetail",
     .label = "Hide Detail",
     .menu = {"Data", "Outline"},
     .params = "{rows? | cols? | by?, level?: 1-7} (the innermost group, or the one at `level`, "
               "holding the lines or summarised by them)",
     .run = hide_detail},
    {.id = "data.showDetail",
     .label = "Show Detail",
     .menu = {"Data", "Outline"},
     .params = "{rows? | cols? | by?, level?: 1-7}",
     .run = show_detail},
    {.id = "data.showLevels",
     .label = "Show Outline Levels",
     .params = "{rows?: 1-8, cols?: 1-8} (1 shows only the top-level summaries, as the outline's "
               "level buttons)",
     .run = show_levels},
    {.id = "data.outlineSettings",
     .label = "Outline Settings",
     .menu = {"Data", "Outline"},
     .params =
         "{sheet?, summaryBelow?: bool, summaryRight?: bool} (summary rows below their detail, "
         "summary columns right of it; off puts them above / left) → {summaryBelow, summaryRight}",
     .run = outline_settings},
    {.id = "data.subtotal",
     .label = "Subtotal",
     .menu = {"Data", "Outline"},
     .params = "{range?, groupBy: \"A\", function?: sum|count|average|max|min|product, columns: "
               "[\"C\"], header?: true}",
     .run = data_subtotal},
    {.id = "data.flashFill",
     .label = "Flash Fill",
     .menu = {"Data", "Data Tools"},
     .params = "{range?}",
     .run = data_flash_fill},
};

}  // namespace

// Hands out the table as a view, without copying rows. The array has static storage, so the span
// stays valid for the whole run of the program and callers may keep pointers to its rows. Rows
// appear in the order written above, so moving one changes the order that callers see.
// data.validate is the one row marked Query and data.circleInvalid the one marked RecordOnly;
// neither handler edits the workbook. A new row whose handler does edit it should not copy those
// flags without checking what they mean to the code that runs the commands.
std::span<const CommandRow> data_commands() {
    // The span takes its length from the array type, 20 rows at present, so an added row is
    // included without a count to update here. The total in the comment at the head of the file is
    // written by hand and has to be changed with it.
    return kDataCommandRows;
}

}  // namespace calvix::engine
