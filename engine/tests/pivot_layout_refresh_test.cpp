// engine/tests/pivot_layout_refresh_test.cpp — the layout, subtotal and
// grand-total commands, refreshing one or all pivots, a change of source,
// the options and deleting a pivot, through run_command.
#include <gtest/gtest.h>

#include "engine/command_families/pivot/pivot_output.h"
#include "engine/commit/transaction.h"
#include "engine/tests/pivot_command_fixture.h"
#include "model/objects/chart.h"

namespace calvix::engine::test {
namespace {

using PivotLayoutTest = PivotCommandTest;

// The first case gives a wrong layout and an unknown pivot together; the message about the layout
// shows which check runs first.
TEST_F(PivotLayoutTest, LayoutParametersAreCheckedBeforeThePivot) {
    source();
    create();
    const auto before = doc().workbook_ptr();
    const std::string p = "invalid parameters for `pivot.layout`: ";
    struct Case {
        const char* id;
        Json params;
        std::string error;
    };
    // The reportLayout, subtotals and style commands report their errors under `pivot.layout`,
    // while grandTotals uses its own name. Unknown words are quoted in lower case but not trimmed.
    // The style name of 65 characters is one past the longest accepted, as the next test stores
    // one of 64.
    const Case cases[] = {
        {"pivot.layout",
         {{"layout", "Grid"}, {"pivot", "Nope"}},
         p + "unknown layout `grid` (compact|outline|tabular)"},
        {"pivot.reportLayout",
         {{"layout", " tabular"}},
         p + "unknown layout ` tabular` (compact|outline|tabular)"},
        {"pivot.subtotals",
         {{"mode", "middle"}},
         p + "unknown subtotals `middle` (top|bottom|none)"},
        {"pivot.style", {{"style", std::string(65, 's')}}, p + "style name too long"},
        {"pivot.grandTotals",
         {{"mode", "Sideways"}},
         "invalid parameters for `pivot.grandTotals`: unknown mode `sideways` "
         "(off|on|rows|columns)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fails(c.id, c.params), c.error) << c.id;
        EXPECT_TRUE(doc().workbook_ptr().same(before)) << c.id;
    }
}

TEST_F(PivotLayoutTest, LayoutSubtotalsAndGrandTotals) {
    source();
    create({{"rows", Json::array({"Region", "Product"})}});
    // Choosing tabular without naming a subtotal position moves the subtotals to the bottom; the
    // next call shows that an explicit position wins over this.
    EXPECT_EQ(ok("pivot.layout", {{"layout", "TABULAR"}})["layout"], "tabular");
    EXPECT_FALSE(record().subtotals_top);
    ok("pivot.layout", {{"layout", "tabular"}, {"subtotals", "top"}});
    EXPECT_TRUE(record().subtotals_top);
    // A mode that is not text raises no error, and the subtotals stay on at the top. The layout
    // sent along with pivot.subtotals is applied too.
    ok("pivot.subtotals", {{"mode", 3}, {"layout", "outline"}});
    EXPECT_EQ(record().layout, model::PivotLayout::Outline);
    EXPECT_TRUE(record().subtotals && record().subtotals_top);
    // Switching subtotals off keeps their position in the record, while naming a position, as
    // below, also switches them on.
    ok("pivot.layout", {{"subtotals", false}});
    EXPECT_FALSE(record().subtotals);
    EXPECT_TRUE(record().subtotals_top);
    ok("pivot.layout", {{"subtotals", "bottom"}});
    EXPECT_TRUE(record().subtotals && !record().subtotals_top);
    ok("pivot.style", {{"style", std::string(64, 's')}});
    EXPECT_EQ(record().style.size(), 64u);
    // A valid mode decides both flags: rows turns the column totals off even though `cols` asks
    // for them.
    ok("pivot.grandTotals", {{"mode", "rows"}, {"cols", true}});
    EXPECT_TRUE(record().grand_totals_rows);
    EXPECT_FALSE(record().grand_totals_cols);
    // A mode that is not text is passed over and the separate flags count instead. `cols` isn't
    // given, so it keeps the value false from the call before.
    ok("pivot.grandTotals", {{"mode", 1}, {"rows", false}});
    EXPECT_FALSE(record().grand_totals_rows);
    EXPECT_FALSE(record().grand_totals_cols);
    const Json redrawn = ok("pivot.grandTotals", {{"mode", "COLUMNS"}});
    EXPECT_TRUE(record().grand_totals_cols);
    // The result describes the pivot after the change, including the layout set several calls
    // earlier.
    EXPECT_EQ(redrawn["layout"], "outline");
    EXPECT_EQ(last_undo(), "Grand Totals");
}

TEST_F(PivotLayoutTest, RefreshFollowsTheSourceAndOneUndoStepCoversRefreshAll) {
    source();
    create();
    set("C2", 100, 1);  // East's first sale, on the source sheet
    // Editing the source doesn't touch the report. East's sales were 10 and 5, so the cell still
    // shows 15 until the refresh makes it 100 + 5 = 105.
    EXPECT_EQ(shown("B4"), "15");
    EXPECT_EQ(ok("pivot.refresh"), (Json{{"range", "A3:B7"}, {"records", 5}}));
    EXPECT_EQ(shown("B4"), "105");
    // A second pivot on the source sheet whose grown report would run into data.
    ok("insert.pivotTable", {{"source", "Sheet1!A1:D6"},
                             {"destination", "Sheet1!H1"},
                             {"rows", "Product"},
                             {"values", "Sales"}});
    set("H5", "keep", 1);
    set("B2", "Pencil", 1);
    set("C2", 1, 1);
    // The second report fills H1:I4 with its header, two products and the total. Pencil adds a
    // third product, which pushes the total into H5, where the text stands.
    const std::size_t undo = doc().undo.size();
    const Json all = ok("data.refreshAll");
    // One pivot's failure is listed by name and doesn't stop or undo the refresh of the other.
    EXPECT_EQ(all["refreshed"], 1);
    ASSERT_EQ(all["errors"].size(), 1u);
    EXPECT_EQ(all["errors"][0]["pivot"], "PivotTable2");
    EXPECT_EQ(all["errors"][0]["error"],
              "There's already data in Sheet1!H5. Do you want to replace it? (Run again with "
              "replace: true to overwrite.)");
    // East's sales are now 1 and 5.
    EXPECT_EQ(shown("B4"), "6");  // the first pivot refreshed and kept
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(last_undo(), "Refresh All");
    // With replace set, the text in H5 no longer blocks the second report, so both are refreshed.
    EXPECT_EQ(ok("data.refreshAll", {{"replace", true}})["refreshed"], 2);
}

// With no pivot to refresh, the command succeeds without recording an undo step or marking the
// document as edited.
TEST_F(PivotLayoutTest, AnEmptyRefreshAllLeavesTheDocumentClean) {
    const auto before = doc().workbook_ptr();
    EXPECT_EQ(ok("data.refreshAll"), (Json{{"errors", Json::array()}, {"refreshed", 0}}));
    EXPECT_TRUE(doc().workbook_ptr().same(before));
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_FALSE(doc().edited());
}

TEST_F(PivotLayoutTest, ChangingTheSourceDropsMissingFieldsAndKeepsCalculatedOnes) {
    source();
    // F1:G3 of the source sheet: region and Sales only, in other letter case.
    set("F1", "region");
    set("G1", "SALES");
    set("F2", "East");
    set("G2", 2);
    set("F3", "West");
    set("G3", 3);
    // Product and Units are placed in areas on purpose, since the new source has neither and both
    // must be dropped.
    create({{"columns", "Product"}, {"filters", "Units"}});
    ok("pivot.calculatedField", {{"name", "Bonus"}, {"formula", "=Sales*2"}});
    // A source that is not text counts as missing. The successful call below passes the reference
    // as `range`, which is accepted in place of `source`.
    EXPECT_EQ(fails("pivot.changeSource", {{"source", 5}}),
              "invalid parameters for `pivot.changeSource`: missing `source`");
    const Json changed = ok("pivot.changeSource", {{"range", "Sheet1!F1:G3"}});
    EXPECT_EQ(changed["source"], "Sheet1!F1:G3");
    // Region and Sales survive because headers are matched without letter case.
    EXPECT_EQ(changed["dropped"], (Json{"Product", "Units"}));
    ASSERT_EQ(record().values.size(), 2u);
    EXPECT_EQ(record().values[0].source_col, "Sales");  // old spelling kept
    EXPECT_EQ(record().values[1].source_col, "Bonus");
    EXPECT_EQ(record().calculated_fields.size(), 1u);
    // Without Product there is a single header row again: header in row 3, East and West below it,
    // the total in row 6. It shows 2 + 3 = 5 for Sales and 5 × 2 = 10 for Bonus.
    EXPECT_EQ(shown("A6"), "Grand Total");
    EXPECT_EQ(shown("B6"), "5");
    EXPECT_EQ(shown("C6"), "10");
    EXPECT_EQ(last_undo(), "Change Data Source");
}

TEST_F(PivotLayoutTest, OptionsChangeOnlyWhenTheValueChanges) {
    source();
    create();
    // The calls that pass nothing, null or the current value all answer with the setting but add
    // no undo step. The two calls with false further down add one between them.
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(ok("pivot.options"), (Json{{"enableShowDetails", true}}));
    EXPECT_EQ(ok("pivot.options", {{"enableShowDetails", nullptr}}),
              (Json{{"enableShowDetails", true}}));
    EXPECT_EQ(ok("pivot.options", {{"enableShowDetails", true}}),
              (Json{{"enableShowDetails", true}}));
    EXPECT_EQ(doc().undo.size(), undo);
    // The text "false" is refused instead of being read as a truth value.
    EXPECT_EQ(fails("pivot.options", {{"enableShowDetails", "false"}}),
              "invalid parameters for `pivot.options`: `enableShowDetails` must be true or false");
    EXPECT_EQ(ok("pivot.options", {{"enableShowDetails", false}}),
              (Json{{"enableShowDetails", false}}));
    ok("pivot.options", {{"enableShowDetails", false}});
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(last_undo(), "PivotTable Options");
    ok("edit.undo");
    EXPECT_TRUE(record().enable_show_details);
}

TEST_F(PivotLayoutTest, ClearingTheOutputTwiceOrWithoutARangeChangesNothingMore) {
    source();
    create();
    ASSERT_TRUE(record().last_range);
    // The function under test works on an open transaction, so each call is wrapped in a commit of
    // its own.
    const auto clear = [&](std::size_t sheet_at, std::size_t pivot_at) {
        return commit(engine, [&](Transaction& tx) -> CommandResult {
            clear_pivot_output(tx, sheet_at, pivot_at);
            return Json::object();
        });
    };
    // Positions that name no sheet or no pivot table change nothing.
    for (const auto& [s, p] : {std::pair<std::size_t, std::size_t>{9, 0}, {0, 3}, {1, 0}}) {
        ASSERT_TRUE(clear(s, p));
        EXPECT_EQ(shown("A4"), "East");
    }
    ASSERT_TRUE(clear(0, 0));
    EXPECT_EQ(shown("A3"), "");
    EXPECT_EQ(shown("A4"), "");
    // Clearing the output forgets the drawn range but keeps the pivot's record, which is still
    // read here.
    EXPECT_EQ(record().last_range, std::nullopt);
    EXPECT_EQ(sheet(1).value_at(0, 0).as_text(), "Region");  // the source stays
    set("A4", "typed later");
    // With no last range there is nothing to erase. If the old range had been kept, this second
    // call would wipe what was typed into A4.
    ASSERT_TRUE(clear(0, 0));
    EXPECT_EQ(shown("A4"), "typed later");
}

TEST_F(PivotLayoutTest, DeletingClearsTheReportAndUnbindsItsCharts) {
    source();
    create();
    // A sheet name with a space has to be quoted in a reference, so the chart bindings below test
    // the quoted form as well.
    ok("sheet.rename", {{"sheet", 0}, {"name", "My Sheet"}});
    set("D1", "=SUM(B4:B7)", 1);
    set("B5", "typed over");
    auto& charts = doc().workbook_mut().sheet_mut(1).charts.write();
    // The first two bindings name the deleted pivot, the second with a workbook prefix, no quotes
    // and other letter case. The third names a different pivot on the same sheet and must be left
    // alone.
    for (const char* bound :
         {"'My Sheet'!PivotTable1", "[Book1.xlsx]my sheet!pivottable1", "'My Sheet'!PivotTable9"}) {
        model::Chart c;
        c.pivot = bound;
        charts.push_back(c);
    }
    EXPECT_EQ(ok("pivot.delete"), Json::object());
    EXPECT_TRUE(sheet(0).pivots->empty());
    EXPECT_EQ(shown("A3"), "");
    // The report's range is cleared as a whole, including text typed over one of its cells.
    EXPECT_EQ(shown("B5"), "");
    EXPECT_EQ(shown("D1", 1), "0");
    const auto& kept = *sheet(1).charts;
    // The charts themselves stay; just their binding is removed. ASSERT guards the indexing below.
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].pivot, std::nullopt);
    EXPECT_EQ(kept[1].pivot, std::nullopt);
    EXPECT_EQ(kept[2].pivot, "'My Sheet'!PivotTable9");
    EXPECT_EQ(last_undo(), "Delete PivotTable");
    ok("edit.undo");
    EXPECT_EQ(sheet(0).pivots->size(), 1u);
    // One undo step brings back the pivot and the chart's binding in its original spelling,
    // although the chart is on another sheet.
    EXPECT_EQ((*sheet(1).charts)[0].pivot, "'My Sheet'!PivotTable1");
}

}  // namespace
}  // namespace calvix::engine::test
