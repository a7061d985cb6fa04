// engine/sample/sales_sample.cpp — "sales": a quarterly revenue table for six
// regions with totals, growth, sparklines, two charts and key figures.
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "engine/sample/sample_builder.h"
#include "engine/sample/sample_workbooks.h"
#include "model/objects/chart.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The pie chart shows the regions' annual totals as one series, whatever
// series the chart command gave it.
void point_pie_at_totals(Engine& engine) {
    // Each early return leaves the chart as it was inserted and reports nothing, so the builder's
    // result does not depend on this function.
    if (!engine.has_active_document()) return;
    model::Workbook& book = engine.documents[engine.active_doc].workbook_mut();
    if (book.sheets.size() == 0) return;
    model::Sheet& sheet = book.sheet_mut(0);
    if (sheet.charts->empty()) return;
    model::Series series;
    // The references spell out the sheet name, so they hold only while the sample's sheet is
    // called "Sales". Rows 5 to 10 are the six regions; taking in the totals row 11 would add a
    // slice as large as all the others together.
    series.name = "Sales!$G$4";
    series.categories = "Sales!$B$5:$B$10";
    series.values = "Sales!$G$5:$G$10";
    // The last chart in the list is taken to be the pie, so this must run after the pie is
    // inserted and before any further chart is.
    sheet.charts.write().back().series = {series};
}

}  // namespace

// Runs the steps in dependency order: cells first, then the table over them, then its totals row,
// and only later the key figures whose formulas name the table. The two charts follow the
// formatting, each inserted after its own selection.
bool build_sales_sample(Engine& engine, const SampleWarn& warn) {
    SampleBuilder b(engine, warn);
    // Eight headings span B to I, while each region supplies only its name and four quarters; the
    // loop below fills Total, Growth and Trend.
    b.step(command_ids::kRangeSetValues,
           {{"range", "B4"},
            {"values", Json::array({
                           {"Region", "Q1", "Q2", "Q3", "Q4", "Total", "Growth", "Trend"},
                           {"North", 48200, 51340, 56010, 61870},
                           {"South", 39150, 37980, 42400, 45120},
                           {"East", 55300, 58910, 57230, 63480},
                           {"West", 61020, 64400, 70150, 76390},
                           {"Central", 28740, 31260, 33980, 36510},
                           {"Online", 72410, 81630, 95220, 112840},
                       })}});
    b.step(command_ids::kRangeSetValues,
           {{"range", "B2"}, {"values", {{"Quarterly Sales Dashboard"}}}});
    b.step(command_ids::kHomeCellStyle, {{"range", "B2"}, {"name", "Title"}});
    b.step(command_ids::kRangeSetValues,
           {{"range", "B3"}, {"values", {{"Fiscal year 2026 \u00B7 all figures in USD"}}}});
    b.step(command_ids::kHomeCellStyle, {{"range", "B3"}, {"name", "Explanatory Text"}});
    for (int r = 5; r <= 10; ++r) {
        const std::string row = std::to_string(r);
        b.set("G" + row, "=SUM(C" + row + ":F" + row + ")");
        // Growth is the last quarter over the first, less one: North gives 61870 / 48200 - 1,
        // shown as 28.4%.
        b.set("H" + row, "=F" + row + "/C" + row + "-1");
        // Covers the four quarters only; including the Total in G would flatten the line against
        // one huge last point.
        b.step(command_ids::kInsertSparkline, {{"range", "C" + row + ":F" + row},
                                               {"location", "I" + row},
                                               {"type", "line"},
                                               {"markers", true}});
    }
    // The range ends at the last region; the totals row switched on next takes row 11, which is
    // why later number formats reach that row. The name "Sales" is what the structured references
    // in C14 resolve against.
    b.step(command_ids::kInsertTable,
           {{"range", "B4:I10"}, {"style", "TableStyleMedium2"}, {"name", "Sales"}});
    b.step(command_ids::kTableTotalRow, {{"table", "Sales"}, {"on", true}});
    for (const char* column : {"Q1", "Q2", "Q3", "Q4", "Total"})
        b.step(command_ids::kTableTotalFunction,
               {{"table", "Sales"}, {"column", column}, {"function", "sum"}});
    // A sum of percentages would mean nothing, so this column averages the six regional rates,
    // each with equal weight: about 27.7%.
    b.step(command_ids::kTableTotalFunction,
           {{"table", "Sales"}, {"column", "Growth"}, {"function", "average"}});
    // The Trend column holds sparklines and no values, so it has nothing to total.
    b.step(command_ids::kTableTotalFunction,
           {{"table", "Sales"}, {"column", "Trend"}, {"function", "none"}});
    b.step(command_ids::kHomeNumberFormat, {{"range", "C5:G11"}, {"code", "\"$\"#,##0"}});
    b.step(command_ids::kHomeNumberFormat, {{"range", "H5:H11"}, {"code", "0.0%"}});
    // Both this rule and the icon rule below stop at row 10, because the totals row would
    // otherwise stretch the scale and shrink every region's bar.
    b.step(command_ids::kHomeConditionalFormat,
           {{"range", "G5:G10"}, {"rule", {{"type", "dataBar"}, {"color", "#5B9BD5"}}}});
    b.step(command_ids::kHomeConditionalFormat,
           {{"range", "H5:H10"}, {"rule", {{"type", "iconSet"}, {"set", "3Arrows"}}}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "A:A"}, {"width", 20}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "B:B"}, {"width", 132}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "C:G"}, {"width", 84}});
    b.step(command_ids::kHomeColumnWidth, {{"cols", "H:I"}, {"width", 76}});
    // The column chart gets its data from this selection, which ends at Q4 so that Total and
    // Growth do not become extra series.
    b.step(command_ids::kSelectionSet, {{"range", "B4:F10"}});
    b.step(command_ids::kInsertChart, {{"type", "column"},
                                       {"title", "Revenue by Region"},
                                       {"at", "K3"},
                                       {"width", 460},
                                       {"height", 270}});
    b.step(command_ids::kSelectionSet, {{"range", "B4:B10"}});
    b.step(command_ids::kInsertChart, {{"range", "B4:B10"},
                                       {"type", "pie"},
                                       {"title", "Share of Annual Total"},
                                       {"at", "K19"},
                                       {"width", 460},
                                       {"height", 260}});
    // The pie was inserted over the region names alone, so its real values are set here, straight
    // on the model instead of through a command.
    point_pie_at_totals(engine);
    b.step(
        command_ids::kRangeSetValues,
        {{"range", "B14"},
         {"values", {{"Best region"}, {"Average quarter"}, {"Online share"}, {"Year-over-year"}}}});
    // The exact match (0) finds the row holding the largest total: 362100 is sixth, giving
    // "Online". On a tie the first region listed wins. This step needs the table to exist already.
    b.set("C14", "=INDEX(Sales[Region],MATCH(MAX(Sales[Total]),Sales[Total],0))");
    // Averages all 24 region and quarter cells, so it is a figure per region: 1381540 / 24, shown
    // as $57,564.
    b.set("C15", "=AVERAGE(C5:F10)");
    // Row 10 is fixed as the Online row, so reordering the regions means changing this formula:
    // 362100 / 1381540 shows as 26.2%.
    b.set("C16", "=G10/SUM(G5:G10)");
    b.set("C17", "=SUM(F5:F10)/SUM(C5:C10)-1");
    b.step(command_ids::kHomeNumberFormat, {{"range", "C15"}, {"code", "\"$\"#,##0"}});
    b.step(command_ids::kHomeNumberFormat, {{"range", "C16:C17"}, {"code", "0.0%"}});
    b.step(command_ids::kHomeBold, {{"range", "B14:B17"}, {"on", true}});
    b.step(command_ids::kHomeBorders, {{"range", "B14:C17"}, {"preset", "outside"}});
    b.step(command_ids::kHomeFillColor, {{"range", "B14:C17"}, {"color", "#F2F7FC"}});
    b.step(command_ids::kReviewNewNote,
           {{"cell", "H4"}, {"text", "Q4 vs Q1 growth for each region."}});
    b.step(command_ids::kSelectionSet, {{"cell", "B2"}});
    return b.ok();
}

}  // namespace calvix::engine
