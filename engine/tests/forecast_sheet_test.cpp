// engine/tests/forecast_sheet_test.cpp — "data.forecastSheet" end to end: the
// layout of the new sheet for the defaults and each option, the history as it
// is read (headers, order, blanks), the step limits, every refusal word for
// word, and where the sheet goes among the others.
#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/table.h"
#include "model/styles/style_table.h"

namespace calvix::engine {
namespace forecast_tests {

using namespace test;

// One engine with an empty workbook. The history goes in through range.setValues, then run()
// starts the forecast and out() reads the sheet it made.
struct Fixture {
    Engine engine;
    Fixture() { open(engine, model::Workbook()); }
    // Goes through the command as a user's entry would, so text dates are converted and an undo
    // step is left behind.
    void values(const char* at, Json rows) {
        const auto r =
            run_command(engine, "range.setValues", Json{{"range", at}, {"values", rows}});
        ASSERT_TRUE(r) << r.error().text();
    }
    // n points: a header row, then timeline 1..n (or monthly dates from
    // 2024-01-01) beside values that rise and fall.
    void history(int n, bool dates = false, const char* header = "Sales") {
        // Row 1 is the header, so n points fill A1:B(n+1). The values start 100, 109, 120, 126,
        // 114: a rising trend with a repeating dip, which gives the forecast something to fit.
        Json rows = Json::array({Json::array({"When", header})});
        for (int i = 0; i < n; ++i) {
            // Month i counts on from January 2024 and months 1 to 9 get a leading zero: i = 13
            // gives 2025-02-01.
            const Json t = dates
                               ? Json(std::to_string(2024 + i / 12) + "-" +
                                      (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-01")
                               : Json(i + 1);
            rows.push_back(Json::array({t, 100 + 3 * i + (i % 4) * 5 + (i * i) % 7}));
        }
        values("A1", rows);
    }
    CommandResult run(Json params) { return run_command(engine, "data.forecastSheet", params); }
    std::string error(Json params) {
        const auto r = run(std::move(params));
        return r ? std::string("ok") : r.error().text();
    }
    // Fetched anew on each call, because a command that changes something publishes another
    // workbook.
    const model::Workbook& book() { return active(engine).workbook(); }
    // A successful forecast makes its new sheet the active one. Before that, or after a refusal,
    // this is the source sheet.
    const model::Sheet& out() { return book().sheet(book().active_sheet.get()); }
    // Adds the equals sign that the stored text lacks, and gives "(none)" when there is no
    // formula, so that the case tables can expect an absence too.
    std::string formula(const char* a1) {
        const CellRef c = *parse_cell_ref(a1);
        model::CellPtr cell = out().cells().get(c.row, c.col);
        return cell && cell->formula ? "=" + std::string(cell->formula->text()) : "(none)";
    }
    Value value(const char* a1) {
        const CellRef c = *parse_cell_ref(a1);
        return out().value_at(c.row, c.col);
    }
};

TEST(ForecastSheet, TwentyFourMonthsWithTheDefaults) {
    Fixture f;
    f.history(24, true);
    ASSERT_EQ(f.book().sheets.size(), 1u);
    // Entering the history has already made a step, so the test counts from here.
    const std::size_t undo = active(f.engine).undo.size();
    // The default number of periods is a third of the history: 24 points give 8.
    const auto r = f.run(Json{{"timeline", "A1:A25"}, {"values", "B1:B25"}});
    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(
        r->dump(),
        R"({"chart":1,"fitted":24,"history":24,"periods":8,"sheet":"Sheet2","table":"Table1"})");
    EXPECT_EQ(active(f.engine).undo.size(), undo + 1);
    // Inserted before the active sheet, and active itself with A1 selected.
    EXPECT_EQ(f.book().active_sheet.get(), 0u);
    EXPECT_EQ(f.book().sheet(1).name, "Sheet1");
    EXPECT_EQ(active(f.engine).selection, Selection::fresh());
    const char* headers[] = {"When", "Sales", "Forecast(Sales)", "Lower Confidence Bound(Sales)",
                             "Upper Confidence Bound(Sales)"};
    for (std::uint32_t c = 0; c < 5; ++c)
        EXPECT_EQ(f.out().value_at(0, c).display_text(), headers[c]);
    // Row 25 is the last point of the history. The forecast and both bounds take its value there,
    // so the chart lines start where the history ends. Earlier rows have no forecast.
    EXPECT_EQ(f.formula("C25"), "=B25");
    EXPECT_EQ(f.formula("D25"), "=C25");
    EXPECT_EQ(f.formula("E25"), "=C25");
    EXPECT_EQ(f.formula("C24"), "(none)");
    // The references to the history are absolute and only A26 moves from row to row. Forecast rows
    // run from 26 to 33, one for each of the 8 periods.
    EXPECT_EQ(f.formula("C26"), "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)");
    EXPECT_EQ(f.formula("D26"), "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.95,1,1)");
    EXPECT_EQ(f.formula("E33"), "=C33+FORECAST.ETS.CONFINT(A33,$B$2:$B$25,$A$2:$A$25,0.95,1,1)");
    EXPECT_EQ(f.formula("C34"), "(none)");
    // The dates go on month by month, in the source's date format; the
    // formulas were calculated by the commit.
    EXPECT_EQ(f.value("A26").as_number(), 46023);  // 2026-01-01
    EXPECT_EQ(f.value("A33").as_number(), 46235);  // 2026-08-01
    // The source now sits at index 1, behind the new sheet. The format is copied into a string so
    // that the comparison does not depend on the style entry.
    const std::string date_format(
        f.book().styles->get(f.book().sheet(1).style_at(1, 0)).num_fmt.view());
    EXPECT_EQ(f.book().styles->get(f.out().style_at(25, 0)).num_fmt.view(), date_format);
    // Numbers in place of empty values show that the formulas were calculated within the same
    // command.
    EXPECT_EQ(f.value("C26").kind(), ValueKind::Number);
    EXPECT_LT(f.value("D26").as_number(), f.value("C26").as_number());
    EXPECT_EQ(f.value("C25").as_number(), f.value("B25").as_number());

    const float widths[] = {90, 90, 130, 230, 230};
    for (std::uint32_t c = 0; c < 5; ++c) EXPECT_EQ(f.out().col_width(c), widths[c]) << c;
    EXPECT_EQ(f.out().col_width(5), f.out().default_col_width);
    ASSERT_EQ(f.out().tables->size(), 1u);
    const model::Table& table = (*f.out().tables)[0];
    // One header row, 24 of history and 8 of forecast make 33.
    EXPECT_EQ(table.range.to_a1(), "A1:E33");
    EXPECT_EQ(table.id, 2u);
    EXPECT_EQ(table.columns.size(), 5u);
    EXPECT_EQ(table.columns[2].name, "Forecast(Sales)");
    EXPECT_EQ(table.style, "TableStyleMedium2");
    EXPECT_TRUE(table.header_row && table.banded_rows && table.filter_button);
    ASSERT_EQ(f.out().charts->size(), 1u);
    const model::Chart& chart = (*f.out().charts)[0];
    EXPECT_EQ(chart.kind, model::ChartKind::Line);
    // One empty column is left between the table, which ends at E, and the chart.
    EXPECT_EQ(chart.anchor.cell.to_a1(), "G2");
    EXPECT_EQ(chart.anchor.width, 480.0f);
    EXPECT_EQ(chart.anchor.height, 288.0f);
    EXPECT_EQ(chart.legend, model::LegendPos::Bottom);
    EXPECT_TRUE(chart.gridlines);
    EXPECT_EQ(chart.style, 1u);
    // One series for each of columns B to E, all sharing column A as categories.
    ASSERT_EQ(chart.series.size(), 4u);
    EXPECT_EQ(chart.series[0].name, std::optional<std::string>("Sheet2!$B$1"));
    EXPECT_EQ(chart.series[0].categories, std::optional<std::string>("Sheet2!$A$2:$A$33"));
    EXPECT_EQ(chart.series[3].values, "Sheet2!$E$2:$E$33");
    // No kind of its own, so the series is drawn in the chart's kind.
    EXPECT_FALSE(chart.series[3].kind);

    // A single undo takes away the sheet together with its table and chart.
    ASSERT_TRUE(run_command(f.engine, "edit.undo", Json::object()));
    EXPECT_EQ(f.book().sheets.size(), 1u);
}

TEST(ForecastSheet, Options) {
    // The parameters are added to the range A1:B25 with 24 plain points. Each case then checks
    // some formulas, the range of the table and the cell of the chart.
    struct Case {
        Json params;
        std::vector<std::pair<const char*, const char*>> formulas;
        const char* table;
        const char* chart_at;
    };
    // The table ends at C without bounds and at E with them. Statistics follow after one empty
    // column and take two, and the chart comes after another, hence E2, G2, H2 or J2. A
    // forecastStart of 13 fits only the 12 points before it, and row 13 becomes the joining row.
    // Confidence from 1 upwards is read as a percentage, so 1 gives 0.01 and 90 gives 0.9.
    // Fractions round up: 2.5 periods give 3 rows, and an end of 27.5 reaches point 28.
    const Case cases[] = {
        {Json{{"confidenceInterval", false}},
         {{"C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,1,1)"}, {"D25", "(none)"}},
         "A1:C33",
         "E2"},
        {Json{{"confidenceInterval", false}, {"statistics", true}}, {}, "A1:C33", "H2"},
        {Json{{"statistics", true}},
         {{"H2", "=FORECAST.ETS.STAT($B$2:$B$25,$A$2:$A$25,1,1,1)"},
          {"H8", "=FORECAST.ETS.STAT($B$2:$B$25,$A$2:$A$25,7,1,1)"}},
         "A1:E33",
         "J2"},
        {Json{{"forecastStart", 13}},
         {{"C13", "=B13"},
          {"C12", "(none)"},
          {"C14", "=FORECAST.ETS(A14,$B$2:$B$13,$A$2:$A$13,1,1)"},
          {"C26", "=FORECAST.ETS(A26,$B$2:$B$13,$A$2:$A$13,1,1)"}},
         "A1:E33",
         "G2"},
        {Json{{"aggregate", "SUM"}, {"seasonality", 12}, {"fillMissing", "zeros"}},
         {{"C26", "=FORECAST.ETS(A26,$B$2:$B$25,$A$2:$A$25,12,0,7)"}},
         "A1:E33",
         "G2"},
        {Json{{"aggregate", "average"}, {"confidence", 90}},
         {{"D26", "=C26-FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.9,1,1)"}},
         "A1:E33",
         "G2"},
        {Json{{"confidence", "97.5%"}, {"seasonality", "AUTO"}},
         {{"E26", "=C26+FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.975,1,1)"}},
         "A1:E33",
         "G2"},
        {Json{{"confidence", 1}, {"seasonality", ""}},
         {{"E26", "=C26+FORECAST.ETS.CONFINT(A26,$B$2:$B$25,$A$2:$A$25,0.01,1,1)"}},
         "A1:E33",
         "G2"},
        // The bounds stay on for anything but the JSON false.
        {Json{{"confidenceInterval", "false"}, {"periods", 2.5}},
         {{"E29", "(none)"}},
         "A1:E28",
         "G2"},
        {Json{{"end", 27.5}}, {{"C30", "(none)"}}, "A1:E29", "G2"},
        {Json{{"forecastStart", 25}}, {{"C25", "=B25"}}, "A1:E33", "G2"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so sheet names and positions do not depend on the cases
        // before.
        Fixture f;
        f.history(24);
        Json params = c.params;
        params["range"] = "A1:B25";
        const auto r = f.run(params);
        ASSERT_TRUE(r) << params.dump() << ": " << r.error().text();
        // An empty formula list is allowed; such a case checks only the layout.
        for (const auto& [cell, text] : c.formulas)
            EXPECT_EQ(f.formula(cell), text) << params.dump();
        EXPECT_EQ((*f.out().tables)[0].range.to_a1(), c.table) << params.dump();
        EXPECT_EQ((*f.out().charts)[0].anchor.cell.to_a1(), c.chart_at) << params.dump();
    }
}

TEST(ForecastSheet, StatisticsTableAndColumnChart) {
    Fixture f;
    f.history(24);
    // The chart word is accepted in any case, here with a capital.
    ASSERT_TRUE(f.run(Json{{"range", "A1:B25"}, {"statistics", true}, {"chart", "Column"}}));
    const char* labels[] = {"Statistic", "Alpha", "Beta", "Gamma", "MASE", "SMAPE", "MAE", "RMSE"};
    // A header and seven statistics in G1:G8, beside the H2 to H8 formulas that ask for statistics
    // 1 to 7.
    for (std::uint32_t r = 0; r < 8; ++r)
        EXPECT_EQ(f.out().value_at(r, 6).display_text(), labels[r]);
    EXPECT_EQ(f.out().value_at(0, 7).display_text(), "Value");
    EXPECT_TRUE(f.book().styles->get(f.out().style_at(0, 6)).font.bold);
    EXPECT_FALSE(f.book().styles->get(f.out().style_at(1, 6)).font.bold);
    const model::Chart& chart = (*f.out().charts)[0];
    EXPECT_EQ(chart.kind, model::ChartKind::ColumnClustered);
    ASSERT_EQ(chart.series.size(), 4u);
    // The history and the forecast follow the chart's own kind as columns, while the two bounds
    // are set to lines over them.
    EXPECT_FALSE(chart.series[0].kind);
    EXPECT_FALSE(chart.series[1].kind);
    EXPECT_EQ(chart.series[2].kind, std::optional(model::ChartKind::Line));
    EXPECT_EQ(chart.series[3].kind, std::optional(model::ChartKind::Line));
}

TEST(ForecastSheet, HowTheHistoryIsRead) {
    {
        Fixture f;  // no header row: the default names
        // Out of order on purpose, with a blank row and a text value. Row 1 holds numbers only, so
        // it is read as data and not as a header.
        f.values("A1", Json{{3, 30}, {1, 10}, {2, 20}, {nullptr, nullptr}, {4, "n/a"}});
        const auto r = f.run(Json{{"range", "A1:B5"}, {"confidenceInterval", false}});
        ASSERT_TRUE(r) << r.error().text();
        EXPECT_EQ((*r)["history"], 4);  // the blank row is skipped
        EXPECT_EQ(f.out().value_at(0, 0).display_text(), "Timeline");
        EXPECT_EQ(f.out().value_at(0, 2).display_text(), "Forecast(Values)");
        // Sorted by the timeline; the text value is a missing one.
        for (std::uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(f.out().value_at(i + 1, 0).as_number(), i + 1);
        // The values move with their timeline points: 10 belonged to point 1, which was entered
        // second.
        EXPECT_EQ(f.out().value_at(1, 1).as_number(), 10);
        // Point 4 keeps its row although its value is text; only a row that is blank throughout is
        // dropped.
        EXPECT_EQ(f.out().value_at(4, 1).kind(), ValueKind::Empty);
    }
    {
        Fixture f;  // a text timeline header beside a number makes row 1 the header
        // The number 2024 alone would not mark a header. The text beside it does, and the number
        // then serves as the column's name.
        f.values("A1", Json{{"Day", 2024}, {1, 5}, {2, 6}, {3, 7}});
        ASSERT_TRUE(f.run(Json{{"range", "A1:B4"}}));
        EXPECT_EQ(f.out().value_at(0, 1).display_text(), "2024");
        EXPECT_EQ(f.out().value_at(0, 2).display_text(), "Forecast(2024)");
    }
    {
        Fixture f;  // both columns headed Sales
        f.values("A1", Json{{"Sales", "sales"}, {1, 5}, {2, 6}, {3, 7}});
        ASSERT_TRUE(f.run(Json{{"range", "A1:B4"}}));
        EXPECT_EQ(f.out().value_at(0, 0).display_text(), "Sales");
        // Table column names must differ regardless of case, so the second one gets a number. The
        // forecast header still uses the name as entered.
        EXPECT_EQ(f.out().value_at(0, 1).display_text(), "sales2");
        EXPECT_EQ(f.out().value_at(0, 2).display_text(), "Forecast(sales)");
    }
    {
        Fixture f;  // whole columns clipped to the data; the selection's region
        f.history(39);
        f.values("D1", Json{{"x"}});
        // A:A and B:B shrink to the 40 used rows, a header and 39 points.
        const auto r = f.run(Json{{"timeline", "A:A"}, {"values", "B:B"}});
        ASSERT_TRUE(r) << r.error().text();
        EXPECT_EQ((*r)["history"], 39);
        Fixture g;
        g.history(10);
        // B5 lies inside the block A1:B11. With no parameters at all, the forecast takes the whole
        // block around the selection.
        active(g.engine).selection = Selection::at(CellRef{4, 1});
        const auto s = g.run(Json::object());
        ASSERT_TRUE(s) << s.error().text();
        EXPECT_EQ((*s)["history"], 10);
        EXPECT_EQ((*s)["periods"], 4);  // a third of 10, rounded up
    }
}

// Steps times history rows is what is limited: 300 by 1666 is 499,800 and passes, 300 by 1667 is
// 500,100 and does not. An end of 1967 is 1667 steps past point 300 and is refused the same way,
// in other words. Where both are given, "end" overrides "periods", so 10.5 gives one step and not
// 100. A forecastStart of 11, one past the last of 10 points, is accepted and leaves the default
// of 4 steps.
TEST(ForecastSheet, StepLimits) {
    struct Case {
        int history;
        Json params;
        const char* outcome;  // "ok:<periods>" or the error
    };
    const Case cases[] = {
        // Without the bounds: each step's formula fits the model once.
        {300, Json{{"periods", 1666}, {"confidenceInterval", false}}, "ok:1666"},
        {300, Json{{"periods", 1667}},
         "invalid parameters for `data.forecastSheet`: `periods` is from 1 to 1666 for 300 rows of "
         "history"},
        {300, Json{{"periods", 0.5}},
         "invalid parameters for `data.forecastSheet`: `periods` is from 1 to 1666 for 300 rows of "
         "history"},
        {300, Json{{"end", 1967}},
         "invalid parameters for `data.forecastSheet`: at most 1666 forecast steps for this much "
         "history"},
        {10, Json{{"end", 10}}, "The forecast end must be after the last point of the timeline."},
        {10, Json{{"end", 10.5}, {"periods", 100}}, "ok:1"},
        {10, Json{{"forecastStart", 1}},
         "The forecast start needs at least two values before it to fit the forecast."},
        {10, Json{{"forecastStart", 11}}, "ok:4"},
        {10, Json{{"forecastStart", 4.5}},
         "invalid parameters for `data.forecastSheet`: `forecastStart` is not on the timeline (it "
         "is a point of the history, before its last point)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.history(c.history);
        Json params = c.params;
        // One row more than the points, for the header.
        params["range"] = "A1:B" + std::to_string(c.history + 1);
        const auto r = f.run(params);
        // Puts success and refusal into one string, so that a single comparison covers both.
        const std::string got =
            r ? "ok:" + std::to_string((*r)["periods"].get<int>()) : r.error().text();
        EXPECT_EQ(got, c.outcome) << c.history << " " << c.params.dump();
    }
}

TEST(ForecastSheet, Refusals) {
    // Wrong parameters share this prefix. Refusals about the data itself stand without it, as
    // plain sentences.
    const std::string p = "invalid parameters for `data.forecastSheet`: ";
    struct Case {
        Json params;
        std::string error;
    };
    // The words echoed in the messages come back in lower case: "Gaps" is reported as `gaps`.
    // Cases on A1:B6 have a valid history, so only the parameter under test can be at fault.
    const Case cases[] = {
        {Json{{"seasonality", 8761}},
         p + "`seasonality` is \"auto\", 0 (none) or a season length from 2 to 8,760"},
        {Json{{"seasonality", 2.5}},
         p + "`seasonality` is \"auto\", 0 (none) or a season length from 2 to 8,760"},
        {Json{{"seasonality", true}}, p + "`seasonality` is not a number"},
        {Json{{"fillMissing", "Gaps"}}, p + "`fillMissing` is interpolate or zeros, not `gaps`"},
        {Json{{"aggregate", "Mode"}}, p + "unknown `aggregate`: `mode`"},
        {Json{{"confidence", 0}}, p + "`confidence` is between 0 and 1 (or 0 and 100%)"},
        {Json{{"confidence", 100}}, p + "`confidence` is between 0 and 1 (or 0 and 100%)"},
        {Json{{"confidence", "9x"}}, p + "`confidence` is not a number"},
        {Json{{"chart", "pie"}}, p + "`chart` is line or column, not `pie`"},
        {Json{{"end", true}, {"range", "A1:B6"}}, p + "`end` is not a number or a date"},
        {Json{{"end", "soon"}, {"range", "A1:B6"}}, p + "`end` is not a number or a date: `soon`"},
        {Json{{"timeline", "A1:A5"}}, p + "give both `timeline` and `values`, or neither"},
        {Json{{"timeline", "Nope!A1:A5"}, {"values", "B1:B5"}}, p + "no sheet named `Nope`"},
        {Json{{"timeline", "A1:A5"}, {"values", "B1:"}}, p + "not a range: `B1:`"},
        {Json{{"timeline", "Sheet2!A1:A5"}, {"values", "B1:B5"}},
         p + "the timeline and the values must be on one sheet"},
        {Json{{"timeline", "A1:A10002"}, {"values", "B1:B10002"}},
         p + "at most 10000 rows of history"},
        {Json{{"timeline", "A1:B5"}, {"values", "C1:D5"}},
         p + "the timeline and the values are each one row or one column"},
        {Json{{"timeline", "A1:A5"}, {"values", "B1:B6"}},
         p + "the timeline and the values need the same number of cells"},
        {Json{{"range", "A1:A5"}},
         "Select a timeline column and a values column for the forecast."},
        {Json{{"range", "A1:B8"}}, "The timeline must hold numbers or dates (A7 isn't one)."},
        {Json{{"range", "A1:B2"}}, "The timeline needs at least two points a constant step apart."},
        {Json{{"range", "A1:B1"}}, "The timeline needs at least two points a constant step apart."},
        {Json{{"range", "D1:E4"}}, "There are no values to forecast."},
    };
    for (const Case& c : cases) {
        model::Workbook b;
        // Sheet2 must exist, or the case with the timeline on another sheet would end in the "no
        // sheet named" refusal instead.
        ASSERT_TRUE(b.add_sheet("Sheet2"));
        Engine engine;
        open(engine, std::move(b));
        // Rows 2 to 6 are a valid history. Row 7 has a value but no timeline point, so a range
        // that reaches it is refused with A7 named.
        ASSERT_TRUE(run_command(
            engine, "range.setValues",
            Json{{"range", "A1"},
                 {"values",
                  Json{{"When", "Sales"}, {1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {nullptr, 3}}}}));
        // The timeline in column D is valid, but column E holds text or nothing, which leaves no
        // value to forecast.
        ASSERT_TRUE(run_command(
            engine, "range.setValues",
            Json{{"range", "D1"}, {"values", Json{{"t", "v"}, {1, "a"}, {2, "b"}, {3, nullptr}}}}));
        const WorkbookPtr before = active(engine).workbook_ptr();
        const auto r = run_command(engine, "data.forecastSheet", c.params);
        EXPECT_EQ(r ? std::string("ok") : r.error().text(), c.error) << c.params.dump();
        // The same pointer, not just equal content: a refused forecast publishes no workbook.
        EXPECT_TRUE(active(engine).workbook_ptr().same(before));
    }
    model::Workbook b;
    // Protecting the structure forbids adding a sheet but not entering values, so range.setValues
    // still succeeds and only the forecast is refused.
    b.protected_structure = true;
    Engine engine;
    open(engine, std::move(b));
    ASSERT_TRUE(run_command(engine, "range.setValues",
                            Json{{"range", "A1"}, {"values", Json{{1, 5}, {2, 6}}}}));
    const auto r = run_command(engine, "data.forecastSheet", Json{{"range", "A1:B2"}});
    EXPECT_EQ(r ? std::string("ok") : r.error().text(),
              "The workbook is protected and cannot be changed.");
}

TEST(ForecastSheet, GoesBeforeTheActiveSheetAndScopedNamesFollowTheirSheets) {
    model::Workbook b;
    ASSERT_TRUE(b.add_sheet("Sheet2"));
    model::DefinedName local;
    local.name = "Rate";
    local.formula = "Sheet2!$A$1";
    // A sheet index, here Sheet2. It is a position and not a name, so inserting a sheet in front
    // has to shift it.
    local.scope = 1;
    b.names.write().push_back(local);
    // Makes Sheet2 active, so the values below go there and the new sheet is placed in front of
    // it, at index 1.
    b.active_sheet.set(1);
    Engine engine;
    open(engine, std::move(b));
    ASSERT_TRUE(run_command(engine, "range.setValues",
                            Json{{"range", "A1"}, {"values", Json{{1, 5}, {2, 6}, {3, 8}}}}));
    const auto r = run_command(engine, "data.forecastSheet", Json{{"range", "A1:B3"}});
    ASSERT_TRUE(r) << r.error().text();
    const model::Workbook& book = active(engine).workbook();
    ASSERT_EQ(book.sheets.size(), 3u);
    // Sheet1 and Sheet2 are taken, so the new sheet gets the next free number.
    EXPECT_EQ(book.sheet(1).name, "Sheet3");
    EXPECT_EQ(book.sheet(2).name, "Sheet2");
    EXPECT_EQ(book.active_sheet.get(), 1u);
    // Sheet2 has moved from index 1 to 2 and the name's scope with it. Left at 1, the name would
    // belong to the forecast sheet.
    EXPECT_EQ(book.names->back().scope, std::optional<std::uint64_t>(2));
    // The new sheet's references need no quotes.
    EXPECT_EQ((*book.sheet(1).charts)[0].series[0].name, std::optional<std::string>("Sheet3!$B$1"));
}

}  // namespace forecast_tests
}  // namespace calvix::engine
