// Sample sheet objects shared by the record tests and the whole-workbook
// round trip.
#include "engine/json_format/tests/object_samples.h"

#include <string>

namespace calvix::engine::testing {

using Rule = model::CfRule;
using Threshold = model::CfValueKind;
using Criterion = model::FilterCriterion;

// Bold is set both in the font and in dxf_stated, while the colour is set in the font alone. A
// record that carries just one of the two bold flags does not give this style back.
model::Style red_bold() {
    model::Style style;
    style.font.bold = true;
    style.font.color = model::Color::rgb(0xC00000);
    style.dxf_stated.bold = true;
    return style;
}

// Covers the rule kinds together with their edge values: a CellIs with and without a second
// operand, a quote inside a text, a colour scale and an icon set without thresholds, and a rank of
// 4294967295, the largest unsigned 32-bit value. The filled colour scale uses an automatic, an RGB
// and a theme colour, the last with a negative second argument. A new rule kind belongs in this
// list, or the tests that use it will not meet it.
std::vector<Rule> every_rule() {
    // One style serves nearly all the rules; the second CellIs has a default one, so both a filled
    // and an unset style are covered.
    const model::Style s = red_bold();
    return {
        Rule{Rule::CellIs{model::CfOperator::Between, "1", "10", s}},
        Rule{Rule::CellIs{model::CfOperator::Greater, "$A$1", std::nullopt, model::Style{}}},
        Rule{Rule::Expression{"MOD(ROW(),2)=0", s}},
        Rule{Rule::ContainsText{"abc", s}},
        Rule{Rule::NotContainsText{"x\"y", s}},
        Rule{Rule::BeginsWith{"", s}},
        Rule{Rule::EndsWith{"z", s}},
        Rule{Rule::Blanks{s}},
        Rule{Rule::NoBlanks{s}},
        Rule{Rule::Errors{s}},
        Rule{Rule::NoErrors{s}},
        Rule{Rule::Duplicate{s}},
        Rule{Rule::Unique{s}},
        Rule{Rule::Top10{true, false, 4294967295u, s}},
        Rule{Rule::AboveAverage{true, true, 255, s}},
        Rule{Rule::TimePeriod{"someday", s}},
        Rule{Rule::ColorScale{{{Threshold{Threshold::Min{}}, model::Color::automatic()},
                               {Threshold{Threshold::Percentile{50}}, model::Color::rgb(255)},
                               {Threshold{Threshold::Max{}}, model::Color::theme(5, -100)}}}},
        Rule{Rule::ColorScale{}},
        Rule{Rule::DataBar{Threshold{Threshold::Number{0}}, Threshold{Threshold::Max{}},
                           model::Color::rgb(0x638EC6), true, false}},
        Rule{Rule::IconSet{"3Arrows",
                           {Threshold{Threshold::Percent{0}}, Threshold{Threshold::Formula{"$B$1"}},
                            Threshold{Threshold::Number{-2.5}}},
                           true,
                           true}},
        Rule{Rule::IconSet{"5Quarters", {}, false, false}},
    };
}

// Columns 1 and 6 appear twice, so this is a sequence and not a map: code that keyed the criteria
// by column would lose two of the nine. The pairs cover a Custom with one and with two conditions,
// and an Icon with and without an index.
std::vector<model::ColumnCriterion> every_criterion() {
    return {
        {0, Criterion{Criterion::Values{{"East", "West"}, true}}},
        {1, Criterion{Criterion::Custom{{">=", "100"}, std::nullopt, true}}},
        {1, Criterion{Criterion::Custom{{"beginsWith", "a"}, std::pair{"<>", "b*"}, false}}},
        {2, Criterion{Criterion::Top10{true, true, 10}}},
        {3, Criterion{Criterion::AboveAverage{false}}},
        {4, Criterion{Criterion::FillColor{model::Color::rgb(0xFF0000)}}},
        {5, Criterion{Criterion::FontColor{model::Color::theme(1, 500)}}},
        {6, Criterion{Criterion::Icon{"3Arrows", 0}}},
        {6, Criterion{Criterion::Icon{"5Quarters", std::nullopt}}},
    };
}

// Reuses every_criterion as its filter, so a criterion added there is also tested inside a table.
model::Table full_table() {
    model::Table table;
    table.id = 3;
    table.name = "Sales";
    table.range = RangeRef{{4, 2}, {20, 8}};
    table.header_row = table.totals_row = true;
    // The first column leaves its last three optional fields unset and the second fills them, so
    // one table covers both forms.
    model::TableColumn region{
        "Region", model::TotalsFunction::None, "Total", std::nullopt, std::nullopt, std::nullopt};
    model::TableColumn amount{"Amount",        model::TotalsFunction::Custom,
                              "SUM([Amount])", "[@Price]*2",
                              "Amount1",       model::XmlColumnPr{9, "/r/a", "double", true}};
    table.columns = {region, amount};
    table.style = "TableStyleMedium2";
    table.banded_rows = table.last_col = table.filter_button = true;
    table.filter = every_criterion();
    table.table_type = "queryTable";
    // The largest unsigned 32-bit value. It comes back unchanged only if no step on the way
    // narrows it to a signed 32-bit integer.
    table.connection_id = 4294967295u;
    return table;
}

// The fractions used here, such as -1.5, 0.25 and 10.5, have exact binary forms. They can be
// compared for equality after a trip through decimal text; a value such as 0.1 would depend on how
// many digits are written.
model::Shape full_shape() {
    model::Shape shape;
    shape.id = 7;
    shape.kind = model::ShapeKind::TextBox;
    shape.anchor = {CellRef{3, 2}, -1.5f, 0.25f, 100, 40, model::AnchorMode::Absolute};
    shape.fill = model::Color::rgb(0xFFEEDD);
    shape.line = model::Color::theme(4, -2500);
    // The line break is part of the text and has to survive the escaping.
    shape.text = model::SharedText("note\nsecond line");
    model::ShapeFormat format;
    format.no_line = true;
    format.font_size = 10.5f;
    format.bold = format.italic = format.rtl = true;
    format.font = "Calibri";
    format.text_color = model::Color::automatic();
    format.text_outline = std::pair{model::Color::rgb(0x102030), 0.75f};
    format.align = model::ShapeTextAlign::Right;
    format.anchor = model::ShapeTextAnchor::Bottom;
    // The shape takes the format as it stands now, so a field set on the local variable after this
    // line would not reach the shape.
    shape.format = format;
    return shape;
}

// The kind is the only part that varies, so trendlines of different kinds share the same name,
// extents, colour and dash. Its numbers are exact in binary as well.
model::Trendline trendline(model::TrendlineKind kind) {
    model::Trendline line;
    line.kind = kind;
    line.name = "fit";
    line.forward = 2;
    line.backward = 0.5;
    line.intercept = -1.25;
    line.display_equation = true;
    line.display_r_squared = true;
    line.color = model::Color::rgb(0xFF0000);
    line.width = 1.5f;
    line.dash = model::LineDash::LgDashDotDot;
    return line;
}

model::Chart full_chart() {
    model::Chart chart;
    chart.id = 4294967295u;
    chart.kind = model::ChartKind::Combo;
    chart.anchor = {CellRef{2, 3}, 1.5f, 0, 480, 288, model::AnchorMode::MoveOnly};
    // The quotes have to be escaped in JSON text.
    chart.title = "Sales \"2026\"";
    model::Series first;
    first.name = "=Sheet1!$B$1";
    first.categories = "Sheet1!$A$2:$A$9";
    first.values = "Sheet1!$B$2:$B$9";
    first.bubble_sizes = "Sheet1!$D$2:$D$9";
    first.color = model::Color::theme(4, -2500);
    first.secondary = true;
    first.kind = model::ChartKind::LineMarkers;
    first.smooth = true;
    first.quartiles = model::QuartileMethod::Inclusive;
    // A polynomial, a moving average with the largest unsigned 32-bit period, and a default
    // trendline whose optional fields are left alone. Their order in the list is part of what is
    // compared.
    first.trendlines = {trendline({model::TrendlineKind::Polynomial{3}}),
                        trendline({model::TrendlineKind::MovingAverage{4294967295u}}),
                        model::Trendline{}};
    // Sets nothing but its values, as a literal array instead of a cell range, so the other fields
    // are seen at their defaults next to the filled series.
    model::Series second;
    second.values = "={1,2,3}";
    chart.series = {first, second};
    chart.legend = model::LegendPos::Right;
    chart.data_labels = true;
    chart.gridlines = true;
    chart.style = 201;
    chart.x_title = "Month";
    chart.y_title = "";
    chart.source = "Sheet1!$A$1:$D$9";
    chart.by_rows = true;
    chart.pivot = "PivotTable1";
    return chart;
}

model::PivotTable full_pivot() {
    model::PivotTable pivot;
    pivot.id = 4294967295u;
    pivot.name = "Sales by region";
    pivot.source = "Sheet1!$A$1:$E$200";
    pivot.anchor = CellRef{3, 7};
    // "East" is listed twice on purpose of order and repeats: a reader that gathered the items
    // into a set would lose one. "Zoe" before "Al" likewise shows whether a list gets sorted on
    // the way.
    pivot.rows = {{"Region", model::PivotSort::Desc, model::DateGroup::None, {"East", "East"}},
                  {"Date", model::PivotSort::None, model::DateGroup::Quarters, {}},
                  {"Clerk", model::PivotSort::None, model::DateGroup::None, {}, {"Zoe", "Al"}}};
    pivot.columns = {{"Product", model::PivotSort::Asc, model::DateGroup::Days, {}}};
    // Both entries summarise the same field, so values cannot be keyed by field name. The first
    // has a number format, the second has none.
    pivot.values = {
        {"Amount", model::PivotFunc::StdDevP, "Spread", model::ShowAs::RunningTotal, "#,##0"},
        {"Amount", model::PivotFunc::Sum, "", model::ShowAs::Normal, std::nullopt}};
    // Three different states: a list that is present but empty, no list at all, and a list with
    // two items. Writing the first two alike would merge them on reading.
    pivot.filters = {{"Year", std::vector<std::string>{}},
                     {"Rep", std::nullopt},
                     {"Quarter", std::vector<std::string>{"Q1", "Q3"}}};
    pivot.layout = model::PivotLayout::Tabular;
    pivot.enable_show_details = false;
    // The two grand total flags differ, so swapping them on the way would be noticed.
    pivot.grand_totals_rows = false;
    pivot.grand_totals_cols = true;
    pivot.subtotals = false;
    pivot.subtotals_top = false;
    pivot.style = "";
    pivot.show_headers = false;
    // Starts at the same cell as the anchor.
    pivot.last_range = RangeRef{{3, 7}, {40, 12}};
    pivot.calculated_fields = {{"Tax", "=Amount*0.1"}};
    pivot.values_on_rows = true;
    // The largest unsigned 64-bit value. A double cannot hold it and would round it up to 2 to the
    // power of 64, so it has to travel as an integer throughout.
    pivot.values_position = 18446744073709551615ull;
    return pivot;
}

}  // namespace calvix::engine::testing
