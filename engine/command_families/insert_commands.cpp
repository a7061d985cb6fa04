// engine/command_families/insert_commands.cpp — the records of the insert family: tables, charts,
// sparklines, pictures, shapes, objects, links, notes, comments, symbols and conditional formats
// (39), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/insert/chart_edit.h"
#include "engine/command_families/insert/chart_insert.h"
#include "engine/command_families/insert/chart_recommend.h"
#include "engine/command_families/insert/cond_format_handlers.h"
#include "engine/command_families/insert/link_commands.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_families/insert/picture_command.h"
#include "engine/command_families/insert/shape_commands.h"
#include "engine/command_families/insert/sparkline_command.h"
#include "engine/command_families/insert/table_handlers.h"
#include "engine/command_families/review/review_handlers.h"

namespace calvix::engine {

namespace {

// Describes the insert commands as constant data: each row ties an id to its label, its parameter
// text and the handler that runs it, with a menu path and shortcut where it has them. The rows use
// designated initializers, so the fields must follow the order in which CommandRow declares them,
// and a field left out takes its default. The row order is the registry order, so a new row's
// place matters. The parameter text is prose, with "?" for optional and "|" for choices; nothing
// here compares it with the handler, so both must be changed together.
constexpr CommandRow kInsertCommandRows[] = {
    {.shortcut = "Cmd+T",
     .id = "insert.table",
     .label = "Table",
     .menu = {"Insert", "Tables"},
     .params = "{range?, header?: true, style?: \"TableStyleMedium2\", name?}",
     .run = insert_table},
    {.id = "home.formatAsTable",
     .label = "Format as Table",
     .menu = {"Home", "Styles"},
     .params = "{range?, style: \"TableStyleMedium2\", header?} (inside a table: restyles it)",
     .run = format_as_table},
    {.id = "table.totalRow",
     .label = "Total Row",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?: bool}",
     .run = table_total_row},
    {.id = "table.bandedRows",
     .label = "Banded Rows",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?}",
     .run = table_banded_rows},
    {.id = "table.bandedColumns",
     .label = "Banded Columns",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?}",
     .run = table_banded_columns},
    {.id = "table.headerRow",
     .label = "Header Row",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?}",
     .run = table_header_row},
    {.id = "table.firstColumn",
     .label = "First Column",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?}",
     .run = table_first_column},
    {.id = "table.lastColumn",
     .label = "Last Column",
     .menu = {"Table", "Table Style Options"},
     .params = "{table?, on?}",
     .run = table_last_column},
    {.id = "table.style",
     .label = "Table Styles",
     .menu = {"Table", "Table Styles"},
     .params = "{table?, style}",
     .run = table_style},
    {.id = "table.rename",
     .label = "Table Name",
     .menu = {"Table", "Properties"},
     .params = "{table?, name}",
     .run = table_rename},
    {.id = "table.convertToRange",
     .label = "Convert to Range",
     .menu = {"Table", "Tools"},
     .params = "{table?}",
     .run = table_convert_to_range},
    {.id = "table.totalFunction",
     .label = "Totals Function",
     .params = "{table?, column: \"Sales\", function: "
               "sum|average|count|countNums|max|min|stdDev|var|none}",
     .run = table_total_function},
    {.id = "insert.chart",
     .label = "Insert Chart",
     .menu = {"Insert", "Charts"},
     .params = "{range?, type?: "
               "column|bar|line|pie|doughnut|area|scatter|bubble|radar|combo|histogram|waterfall|"
               "funnel|treemap|sunburst|boxWhisker|stock, subtype?: "
               "clustered|stacked|stacked100|markers, title?, at?: \"H2\", width?, height?}",
     .run = insert_chart},
    {.id = "insert.recommendedCharts",
     .label = "Recommended Charts",
     .menu = {"Insert", "Charts"},
     .params = "{range?, type?, subtype?} (no type: the first of insert.chartRecommendations; the "
               "ribbon button opens the dialog)",
     .run = insert_recommended_charts},
    {.id = "insert.chartRecommendations",
     .label = "Chart Recommendations",
     .params =
         "{range?} → [{type, subtype, label}] chart types that suit the data's shape, best first",
     .flags = RowFlags::Query,
     .run = chart_recommendations},
    {.id = "chart.set",
     .label = "Chart Properties",
     .menu = {"Chart Design"},
     .params = "{chart?: id, type?, subtype?, title?, legend?: none|bottom|top|left|right, "
               "dataLabels?, gridlines?, quartiles?: exclusive|inclusive, style?, xTitle?, "
               "yTitle?, at?, width?, height?, dx?, dy?}",
     .run = chart_set},
    {.id = "chart.switchRowColumn",
     .label = "Switch Row/Column",
     .menu = {"Chart Design", "Data"},
     .params = "{chart?}",
     .run = chart_switch_row_column},
    {.id = "chart.delete", .label = "Delete Chart", .params = "{chart?}", .run = chart_delete},
    {.id = "insert.sparkline",
     .label = "Sparklines",
     .menu = {"Insert", "Sparklines"},
     .params = "{range: \"B2:M2\", location: \"N2\", type?: line|column|winLoss, markers?}",
     .run = insert_sparkline},
    {.id = "insert.picture",
     .label = "Picture",
     .menu = {"Insert", "Illustrations"},
     .params = "{path? | base64?: \"...\", mime?, at?: \"B2\", width?, height?, alt?, mode?: "
               "moveOnly|moveAndSize|absolute, placement?: cell|overCells}",
     .run = insert_picture,
     .files = FileUse::Reads},
    {.id = "insert.shape",
     .label = "Shapes",
     .menu = {"Insert", "Illustrations"},
     .params = "{kind: rectangle|roundedRectangle|ellipse|triangle|line|arrow|textBox, at?, "
               "width?, height?, text?, fill?, line?}",
     .run = insert_shape},
    {.id = "insert.icons",
     .label = "Icons",
     .menu = {"Insert", "Illustrations"},
     .params = "{name: chart|table|sum|filter|lock|comment|picture|book|folder|search|calc|check|… "
               ", at?, size?: 48, color?: hex}",
     .run = insert_icon},
    {.id = "insert.textBox",
     .label = "Text Box",
     .menu = {"Insert", "Text"},
     .params = "{at?, width?, height?, text?}",
     .run = insert_text_box},
    {.id = "shape.setText",
     .label = "Edit Text Box",
     .params = "{id: textBox id, text: string}",
     .run = set_shape_text},
    {.id = "object.delete",
     .label = "Delete Object",
     .params = "{kind: chart|image|shape, id}",
     .run = delete_object},
    {.id = "object.move",
     .label = "Move Object",
     .params = "{kind: chart|image|shape, id, at?: \"C3\", dx?, dy?, width?, height?}",
     .run = move_object},
    {.id = "object.setAnchorMode",
     .label = "Object Properties",
     .params = "{kind: chart|image|shape, id, mode: moveAndSize|moveOnly|absolute}",
     .run = set_anchor_mode},
    {.shortcut = "Cmd+K",
     .id = "insert.link",
     .label = "Link",
     .menu = {"Insert", "Links"},
     .params = "{cell?, target: \"https://…\" | \"Book.xlsx\" | \"Sheet2!A1\" | \"mailto:…\", "
               "text?, tooltip?, remove?: bool}",
     .run = insert_link},
    {.id = "link.open",
     .label = "Open Hyperlink",
     .params = "{url?: \"https://…\" | \"mailto:…\" | \"Sheet2!A1\", cell?} (default: the cell's "
               "link); only http, https and mailto are opened, any other scheme is an error; the "
               "UI asks before opening",
     .run = open_link},
    {.shortcut = "Shift+F2",
     .id = "review.newNote",
     .label = "New Note",
     .menu = {"Review", "Notes"},
     .params = "{cell?, text, author?}",
     .run = new_note},
    {.shortcut = "Cmd+Shift+F2",
     .id = "review.newComment",
     .label = "New Comment",
     .menu = {"Review", "Comments"},
     .params = "{cell?, text, author?}",
     .run = new_comment},
    {.id = "review.replyComment",
     .label = "Reply",
     .params = "{cell?, text, author?}",
     .run = reply_comment},
    {.id = "review.resolveComment",
     .label = "Resolve Thread",
     .params = "{cell?, resolved?: true}",
     .run = resolve_comment},
    {.id = "review.deleteComment",
     .label = "Delete Comment",
     .menu = {"Review", "Comments"},
     .params = "{cell?}",
     .run = delete_comment},
    {.id = "review.showNote",
     .label = "Show/Hide Note",
     .menu = {"Review", "Notes"},
     .params = "{cell?}",
     .run = show_note},
    {.id = "insert.symbol",
     .label = "Symbol",
     .menu = {"Insert", "Symbols"},
     .params = "{char: \"€\"} (inserted at the end of the active cell's text)",
     .run = insert_symbol},
    {.id = "home.conditionalFormat",
     .label = "Conditional Formatting",
     .menu = {"Home", "Styles"},
     .params =
         "{range?, rule: {type: "
         "cellIs|expression|containsText|beginsWith|endsWith|blanks|noBlanks|errors|noErrors|"
         "duplicate|unique|top10|aboveAverage|timePeriod|colorScale|dataBar|iconSet, operator?, "
         "value?, value2?, formula?, text?, rank?, bottom?, percent?, below?, period?, colors?: "
         "[..], color?, set?, style?: {font?: {bold?, italic?, color?}, fill?: \"#FFC7CE\" | "
         "{pattern?, fg?, bg?}, borders?, num_fmt?} (colours \"#RRGGBB\") | preset?: "
         "lightRedFill|redText|yellowFill|greenFill|redBorder|lightRedFillDarkRedText…}; a text "
         "`value` is matched as text, or kept when already a quoted literal}",
     .run = add_conditional_format},
    {.id = "home.clearRules",
     .label = "Clear Rules",
     .menu = {"Home", "Styles", "Conditional Formatting"},
     .params = "{range?|sheet: true}",
     .run = clear_rules},
    {.id = "home.manageRules",
     .label = "Manage Rules…",
     .menu = {"Home", "Styles", "Conditional Formatting"},
     .params = "{delete?: index, moveUp?: index, moveDown?: index}",
     .run = manage_rules},
};

}  // namespace

// Hands out the table without copying it. The elements are const, so a caller can read and walk
// the rows but not change them. The table itself is in the unnamed namespace, which makes this
// function the only way to it from outside this source file.
std::span<const CommandRow> insert_commands() {
    // The span takes its length from the array, so a new row is included without a count to
    // update; the number in the comment at the top is plain text and has to be kept right by hand.
    // Returning a view is sound because the array has static storage and lives as long as the
    // program. A table made local to the function without `static` would leave the span dangling.
    return kInsertCommandRows;
}

}  // namespace calvix::engine
