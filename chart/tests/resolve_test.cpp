// Tests of chart data resolution: series texts, names, colours, kinds,
// categories with their outer levels, x values and number formats.
#include <gtest/gtest.h>

#include "chart/resolved_chart.h"
#include "chart/series_color.h"
#include "chart/series_text.h"
#include "chart/tests/book_fixture.h"
#include "chart/tests/chart_fixture.h"
#include "model/defined_name.h"
#include "model/styles/color.h"

namespace calvix::chart {
namespace {

using model::ChartKind;
using testing::book;
using testing::put;

// Builds small workbooks in memory, resolves charts over them and checks the plain data that comes
// out. The helpers make the model: series texts go into a series, series into a chart, and number
// format codes into cell styles. Most tests then pass workbook, sheet index and chart to
// resolve_chart_data, while the first two call eval_series_text directly to pin down how a text is
// split and capped. Cells and styles have to be in place before the resolve call, because the
// result is checked as it was returned. The last test turns this round and checks that resolving
// leaves the workbook as it was.
model::Series series(std::string values, std::optional<std::string> categories = {}) {
    model::Series s;
    s.values = std::move(values);
    s.categories = std::move(categories);
    return s;
}

// Sets the kind on the chart only. The series keep whatever kind they came with, which is none for
// those made by series(), so the tests see how a series gets its kind from the chart.
model::Chart chart_of(ChartKind kind, std::vector<model::Series> series) {
    model::Chart c;
    c.kind = kind;
    c.series = std::move(series);
    return c;
}

// Drops invalid points, so positions are lost: points 1, invalid, 3 come back as {1, 3}. Compare
// sizes or valid flags instead where the place of a gap matters.
std::vector<double> valid_numbers(const std::vector<PointValue>& pts) {
    std::vector<double> out;
    for (const PointValue& p : pts)
        if (p.valid) out.push_back(p.value);
    return out;
}

// Returns void because gtest's ASSERT macros need that. A failed ASSERT leaves only this helper,
// and the calling test runs on. The cell is always on sheet 0.
void put_style_code(model::Workbook& wb, std::string_view a1, std::string_view code) {
    model::Style style;
    style.num_fmt = model::SharedText(code);
    // The cell stores only an index, so the style has to be interned first to have one.
    const std::uint32_t index = wb.styles.write().intern(std::move(style));
    const auto at = parse_cell_ref(a1);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(wb.sheet_mut(0).set_cell_style(at->row, at->col, index));
}

TEST(EvalSeriesText, UnionsNestAndStopAtTheFifthLevel) {
    auto wb = book();
    for (int r = 1; r <= 3; ++r) {
        put(wb, 0, "A" + std::to_string(r), r);
        put(wb, 0, "B" + std::to_string(r), 10 + r);
        put(wb, 0, "C" + std::to_string(r), 20 + r);
    }
    // The spaces outside the parentheses are ignored, and both ranges count in full: 3 + 3 = 6.
    EXPECT_EQ(eval_series_text(wb, 0, " (Sheet1!A1:A3,Sheet1!C1:C3) ").size(), 6u);
    // Nested unions flatten from left to right into 1, 2, 11, 12, 21, so index 2 is B1 and index 4
    // is C1.
    const auto nested = eval_series_text(wb, 0, "((A1:A2,B1:B2),C1)");
    ASSERT_EQ(nested.size(), 5u);
    EXPECT_EQ(nested[2].as_number(), 11);
    EXPECT_EQ(nested[4].as_number(), 21);
    // Apostrophe-quoted commas do not split.
    auto quoted = book({"Sheet1", "a,b"});
    put(quoted, 1, "A1", 7);
    EXPECT_EQ(eval_series_text(quoted, 0, "('a,b'!A1,'a,b'!A1)").size(), 2u);
    // Below four levels of parentheses the text is split; at the fifth it is
    // evaluated whole, as one formula.
    const auto deep = eval_series_text(wb, 0, "(((((A1,A2),A1),A1),A1),A1)");
    EXPECT_EQ(deep.size(), 5u);
    EXPECT_TRUE(deep[0].is_error());
    // Unbalanced: evaluated as one formula, one value.
    EXPECT_EQ(eval_series_text(wb, 0, "(A1),(A2)").size(), 1u);
    // A blank text gives no values at all, not one error value. Category lookup relies on this to
    // pass over a blank text.
    EXPECT_TRUE(eval_series_text(wb, 0, "   ").empty());
}

TEST(EvalSeriesText, CapsValuesPerText) {
    auto wb = book();
    put(wb, 0, "A200000", 1);
    // The two ranges ask for 120,000 values together, so the limit has to hold for the text as a
    // whole, across the parts of a union.
    EXPECT_EQ(eval_series_text(wb, 0, "(A1:A60000,A1:A60000)").size(), kMaxSeriesValues);
}

TEST(ResolveChart, OnlyFiniteNumbersAreValidPoints) {
    auto wb = book();
    put(wb, 0, "A1", 1.5);
    put(wb, 0, "A2", "text");
    put(wb, 0, "A3", Value::boolean(true));
    put(wb, 0, "A4", Value::error(ErrorKind::NA));
    put(wb, 0, "A6", -2);
    // A5 is never written, so the range also covers an empty cell. Text, TRUE, an error and the
    // empty cell all become invalid points, TRUE not being read as 1.
    const auto r = resolve_chart_data(wb, 0, chart_of(ChartKind::Line, {series("Sheet1!A1:A6")}));
    ASSERT_EQ(r.series.size(), 1u);
    const auto& v = r.series[0].values;
    // Invalid points keep their place. Were they dropped, A6 would move from index 5 to index 1
    // and no longer line up with its category.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(
        (std::vector<bool>{v[0].valid, v[1].valid, v[2].valid, v[3].valid, v[4].valid, v[5].valid}),
        (std::vector<bool>{true, false, false, false, false, true}));
    // Without a category text the labels are positions counted from 1, and invalid points are
    // numbered too.
    EXPECT_EQ(r.categories, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(r.point_colors.size(), 6u);
}

TEST(ResolveChart, SeriesNames) {
    auto wb = book();
    put(wb, 0, "B1", 12.5);
    put(wb, 0, "D1", "x");
    put(wb, 0, "E1", "y");
    put(wb, 0, "G1", "named");
    {
        model::DefinedName n;
        n.name = "Label";
        n.set_formula("Sheet1!$G$1");
        wb.names.write().push_back(std::move(n));
    }
    struct Case {
        std::optional<std::string> name;
        std::string want;
    };
    // A leading "=" or a sheet prefix that resolves makes the text a reference, and a known
    // defined name works with or without a prefix. A quoted text loses its quotes, with doubled
    // ones halved. Several cells are joined by a space. Whatever ends up blank falls back to the
    // default name. Text that resolves to nothing stays as typed, like "Nowhere!Label", but after
    // "=" a broken formula shows its error, as "=1+" does.
    const Case cases[] = {
        {std::nullopt, "Series1"},
        {"  ", "Series1"},
        {"=Sheet1!B1", "12.5"},
        {"Sheet1!B1", "12.5"},
        {"B1", "B1"},  // no "!" and no defined name: literal
        {"\"a\"\"b\"", "a\"b"},
        {"\"\"", "Series1"},
        {"=Sheet1!D1:E1", "x y"},
        {"=Sheet1!F1", "Series1"},  // an empty cell
        {"Label", "named"},
        {"Sheet1!Label", "named"},
        {"Nowhere!Label", "Nowhere!Label"},
        {"=1+", "#NAME?"},
        {" Revenue ", "Revenue"},
    };
    for (const Case& c : cases) {
        model::Series s = series("Sheet1!B1");
        s.name = c.name;
        const auto r = resolve_chart_data(wb, 0, chart_of(ChartKind::ColumnClustered, {s}));
        EXPECT_EQ(r.series.at(0).name, c.want) << c.name.value_or("(none)");
    }
    // The default name counts the series' position.
    const auto two = resolve_chart_data(
        wb, 0, chart_of(ChartKind::ColumnClustered, {series("B1"), series("B1")}));
    EXPECT_EQ(two.series[1].name, "Series2");
}

TEST(ResolveChart, CategoryLevelsDownAndAcross) {
    auto wb = book();
    // Down: A1:B4 beside values C1:C4.
    const char* outer[] = {"North", "", "South", ""};
    const char* inner[] = {"a", "b", "c", "d"};
    for (int r = 0; r < 4; ++r) {
        const std::string row = std::to_string(r + 1);
        // The empty strings stand for the blank cells below a group heading.
        put(wb, 0, "A" + row, outer[r]);
        put(wb, 0, "B" + row, inner[r]);
        put(wb, 0, "C" + row, r);
    }
    // Four rows match the four values, so each column is one level. The last column, the one
    // nearest the values, gives the categories, and the column before it becomes the outer level.
    const auto down =
        resolve_chart_data(wb, 0, chart_of(ChartKind::ColumnClustered, {series("C1:C4", "A1:B4")}));
    EXPECT_EQ(down.categories, (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(down.category_levels.size(), 1u);
    // Blanks in the outer level come through as blanks. Resolving does not repeat "North" into the
    // second row.
    EXPECT_EQ(down.category_levels[0], (std::vector<std::string>{"North", "", "South", ""}));

    // Across: values B6:E6, categories B4:E5.
    for (int c = 0; c < 4; ++c) {
        const std::string col(1, static_cast<char>('B' + c));
        // The heading is written in each column here, H1, H1, H2, H2, and the repeats must survive
        // as they are.
        put(wb, 0, col + "4", c < 2 ? "H1" : "H2");
        put(wb, 0, col + "5", "Q" + std::to_string(c + 1));
        put(wb, 0, col + "6", c);
    }
    // Now the range is two rows by four columns, and it is the columns that match the four values.
    // The levels therefore run along rows, with the last row giving the categories.
    const auto across =
        resolve_chart_data(wb, 0, chart_of(ChartKind::ColumnClustered, {series("B6:E6", "B4:E5")}));
    EXPECT_EQ(across.categories, (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));
    ASSERT_EQ(across.category_levels.size(), 1u);
    EXPECT_EQ(across.category_levels[0], (std::vector<std::string>{"H1", "H1", "H2", "H2"}));
}

TEST(ResolveChart, CategoriesFromTheFirstSeriesThatHasThem) {
    auto wb = book();
    put(wb, 0, "A1", "x");
    put(wb, 0, "A2", "y");
    put(wb, 0, "B1", 1);
    put(wb, 0, "B2", 2);
    const auto third = resolve_chart_data(
        wb, 0,
        chart_of(ChartKind::Line,
                 {series("B1:B2", "Z1:Z0"), series("B1:B2"), series("B1:B2", "A1:A2")}));
    // "Z1:Z0" is not a formula that parses to nothing: it is one #NAME?
    // value, so the first series supplies categories.
    EXPECT_EQ(third.categories.size(), 1u);

    // The blank text yields no values and the second series has no category text, so the search
    // goes on to the third series.
    const auto later = resolve_chart_data(
        wb, 0,
        chart_of(ChartKind::Line,
                 {series("B1:B2", " "), series("B1:B2"), series("B1:B2", "A1:A2")}));
    EXPECT_EQ(later.categories, (std::vector<std::string>{"x", "y"}));

    // With no categories anywhere, the numbering runs to the longest series, 5, and not to the
    // length of the first one, 3.
    const auto none = resolve_chart_data(
        wb, 0, chart_of(ChartKind::Line, {series("{1,2,3}"), series("{1,2,3,4,5}")}));
    EXPECT_EQ(none.categories, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(none.category_levels.empty());
    EXPECT_EQ(category_text(none, 1), "2");
    // Index 9 lies beyond the five categories, so the text falls back to the position counted from
    // 1, which is 10.
    EXPECT_EQ(category_text(none, 9), "10");
}

TEST(ResolveChart, CategoryAndSeriesNumberFormats) {
    auto wb = book();
    put(wb, 0, "A1", 0.5);
    put(wb, 0, "A2", 0.5);
    put(wb, 0, "B1", 3);
    // Only A1 gets the percent code. A2 holds the same 0.5 and must still read "0.5", which shows
    // that each category is formatted by its own cell.
    put_style_code(wb, "A1", "0%");
    put_style_code(wb, "B1", "#,##0.00");
    const auto r =
        resolve_chart_data(wb, 0, chart_of(ChartKind::Line, {series("Sheet1!B1:B2", "A1:A2")}));
    EXPECT_EQ(r.categories, (std::vector<std::string>{"50%", "0.5"}));
    EXPECT_EQ(r.series[0].number_format, "#,##0.00");
    // A calculation is not a reference to a cell, so B1's format does not carry over to its
    // result.
    const auto formula = resolve_chart_data(wb, 0, chart_of(ChartKind::Line, {series("=B1*2")}));
    EXPECT_EQ(formula.series[0].number_format, "General");
}

TEST(ResolveChart, EffectiveKinds) {
    auto wb = book();
    put(wb, 0, "A1", 1);
    // No series has a kind of its own, so in a combo the first becomes a column and the later ones
    // lines.
    auto combo = chart_of(ChartKind::Combo, {series("A1"), series("A1"), series("A1")});
    auto r = resolve_chart_data(wb, 0, combo);
    EXPECT_EQ(r.series[0].kind, ChartKind::ColumnClustered);
    EXPECT_EQ(r.series[1].kind, ChartKind::Line);
    EXPECT_EQ(r.series[2].kind, ChartKind::Line);
    // A kind set on the series itself wins over the combo's default for that position.
    combo.series[1].kind = ChartKind::Area;
    EXPECT_EQ(resolve_chart_data(wb, 0, combo).series[1].kind, ChartKind::Area);

    auto column = chart_of(ChartKind::ColumnStacked, {series("A1")});
    // Combo describes a mixture and not a way to draw one series, so the chart's own kind is used
    // instead.
    column.series[0].kind = ChartKind::Combo;
    EXPECT_EQ(resolve_chart_data(wb, 0, column).series[0].kind, ChartKind::ColumnStacked);
}

TEST(ResolveChart, ScatterXValuesAndBubbleSizes) {
    auto wb = book();
    put(wb, 0, "A1", 1);
    put(wb, 0, "A2", "two");
    put(wb, 0, "A3", 3);
    put(wb, 0, "B1", 1);
    put(wb, 0, "B2", 2);
    put(wb, 0, "B3", 3);
    // A single text among the x cells discards the whole x list; it does not leave a gap at the
    // second point.
    auto with_text =
        resolve_chart_data(wb, 0, chart_of(ChartKind::Scatter, {series("B1:B3", "A1:A3")}));
    EXPECT_FALSE(with_text.series[0].x_values.has_value());

    model::Series bubbles = series("B1:B3", "B1:B3");
    // The same cells used as bubble sizes behave differently: the text makes only its own point
    // invalid, and sizes 1 and 3 remain.
    bubbles.bubble_sizes = "A1:A3";
    const auto r = resolve_chart_data(wb, 0, chart_of(ChartKind::Bubble, {bubbles}));
    ASSERT_TRUE(r.series[0].x_values.has_value());
    EXPECT_EQ(valid_numbers(*r.series[0].x_values), (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(r.series[0].bubble_sizes.has_value());
    EXPECT_EQ(valid_numbers(*r.series[0].bubble_sizes), (std::vector<double>{1, 3}));

    // The x range is all numbers here, yet a line chart gets no x values, since it places its
    // points by category.
    const auto line =
        resolve_chart_data(wb, 0, chart_of(ChartKind::Line, {series("B1:B3", "B1:B3")}));
    EXPECT_FALSE(line.series[0].x_values.has_value());
}

TEST(ResolveChart, ColoursComeFromTheWorkbookTheme) {
    auto wb = book();
    // A workbook theme unlike the default one.
    wb.theme.write().colors[4] = 0x102030;
    put(wb, 0, "A1", 1);
    std::vector<model::Series> list(8, series("A1"));
    list[1].color = model::Color::rgb(0xFF8000);
    // The tint is given in thousandths: 400 is the 0.4 passed to apply_tint in the check below.
    list[2].color = model::Color::theme(4, 400);
    // Theme index 12 resolves to black and does not fail.
    list[3].color = model::Color::theme(12, 0);
    model::Trendline auto_line;
    model::Trendline fixed_line;
    fixed_line.color = model::Color::rgb(0x00FF00);
    // The first trendline has no colour and takes that of its series. The second keeps its own.
    list[1].trendlines = {auto_line, fixed_line};
    const auto r = resolve_chart_data(wb, 0, chart_of(ChartKind::Line, list));
    EXPECT_EQ(r.series[0].color, Rgba::from_rgb(0x102030));
    // Makes sure the changed theme differs from the built-in palette. If the two were equal, the
    // check above would pass even with the theme ignored.
    EXPECT_NE(r.series[0].color, default_series_color(0));
    EXPECT_EQ(r.series[1].color, Rgba::from_rgb(0xFF8000));
    // Pins the channel order: red is the high byte of the number. With red and blue swapped this
    // would read 0x00.
    EXPECT_EQ(r.series[1].color.r(), 0xFF);
    EXPECT_EQ(r.series[2].color, to_rgba(model::apply_tint(model::rgb_from_u32(0x102030), 0.4)));
    EXPECT_EQ(r.series[3].color, Rgba::from_rgb(0x000000));
    // The seventh series comes back to the theme colour of the first, now tinted by 0.4 so that
    // the two can be told apart.
    EXPECT_EQ(r.series[6].color, to_rgba(model::apply_tint(model::rgb_from_u32(0x102030), 0.4)));
    ASSERT_EQ(r.series[1].trendlines.size(), 2u);
    EXPECT_EQ(r.series[1].trendlines[0].color, Rgba::from_rgb(0xFF8000));
    EXPECT_EQ(r.series[1].trendlines[1].color, Rgba::from_rgb(0x00FF00));
    EXPECT_EQ(r.point_colors.at(0), Rgba::from_rgb(0x102030));
}

TEST(ResolveChart, AtMost255SeriesAnd36PointColours) {
    auto wb = book();
    // 300 series of 50 points each go over both limits at once. SEQUENCE supplies the points
    // without any cells.
    const auto r = resolve_chart_data(
        wb, 0, chart_of(ChartKind::Line, std::vector(300, series("SEQUENCE(50)"))));
    EXPECT_EQ(r.series.size(), kMaxResolvedSeries);
    EXPECT_EQ(r.point_colors.size(), kPointColorCount);
}

TEST(ResolveChart, MissingSheetsAndHostileTexts) {
    auto wb = book();
    // This 3 sits on the first sheet. The chart below is on sheet index 7, so its plain "A1:A2"
    // must not pick it up.
    put(wb, 0, "A1", 3);
    model::Series s = series("A1:A2", "Nowhere!A1:B2");
    s.name = "=Nowhere!A1";
    // Ten thousand open parentheses could exhaust the stack of a parser that recursed once for
    // each, so this checks that nesting is bounded.
    s.bubble_sizes = std::string(10'000, '(');
    // A chart on a sheet that does not exist, and texts that do not parse.
    const auto r =
        resolve_chart_data(wb, 7, chart_of(ChartKind::Bubble, {s, series(",,,,((((", "'")}));
    ASSERT_EQ(r.series.size(), 2u);
    EXPECT_EQ(r.series[0].number_format, "General");
    // A reference that cannot be resolved still gives points, all of them invalid, and not an
    // empty list.
    EXPECT_FALSE(r.series[0].values.empty());
    for (const PointValue& p : r.series[0].values) EXPECT_FALSE(p.valid);
}

TEST(ResolveChart, WritesNothing) {
    auto wb = book({"Sheet1", "Data"});
    put(wb, 1, "A1", 4);
    put(wb, 1, "A2", 5);
    {
        model::Cell c;
        c.formula = model::FormulaPtr::make(model::Formula::from_text("=SEQUENCE(3)"));
        // Row 5, column 0, counted from zero, is A6. Its three results would reach down to A8 if
        // they were stored as a spill.
        ASSERT_TRUE(wb.sheet_mut(1).set_cell(5, 0, std::move(c)));
    }
    // Copied once the workbook is filled. The copy shares its sheets with wb until one of them is
    // written to, so a sheet still shared at the end proves that nothing wrote to it.
    const model::Workbook before = wb;
    // Covers the kind values 0 to 25. A kind with a higher value is tested only once this bound is
    // raised.
    for (std::size_t k = 0; k < 26; ++k) {
        auto chart = chart_of(static_cast<ChartKind>(k),
                              {series("(Data!A1:A2,Data!A6)", "Data!A1:A2"), series("=RAND()")});
        chart.series[0].name = "=Data!A6";
        chart.series[0].bubble_sizes = "Data!A1:A2";
        (void)resolve_chart_data(wb, 0, chart);
    }
    EXPECT_TRUE(wb.shares_sheet(0, before));
    EXPECT_TRUE(wb.shares_sheet(1, before));
    // The series read A6, which holds a formula with several results, and evaluating it must not
    // leave them behind in the sheet.
    EXPECT_TRUE(wb.sheet(1).spill_values->empty());
}

}  // namespace
}  // namespace calvix::chart
